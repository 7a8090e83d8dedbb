// The host's plug-in interface as the plug-in sees it: the call structure passed with every host
// message and the host objects (text, data, numbers, date-times, binary data, locales, vectors and the
// expression environment). Declarations only: the host library (libFMWrapper.so) implements them.
//
// Choices left open by the interface and fixed here:
// - Host objects hide their state behind an implementation pointer owned by the host library.
// - Text is UTF-16 (char16_t); positions and sizes count UTF-16 units.
// - The newer host functions (FileMaker 14 to 16) are plain C exports of the host library under their
//   own names, looked up by name at run time; every one takes the host's error record last.
// - A fixed-point number keeps a 64-bit integer part and a double; precision is the count of digits
//   after the decimal point used when it is shown as text.
#pragma once

#include <cstdint>

#define FMX_API __attribute__((visibility("default")))

namespace fmx {

using errcode = int16_t;
using unichar16 = char16_t;

// Error record a host C function fills when it fails; passed through by the plug-in's forwarders.
struct ErrorRecord {
    int32_t code = 0;
};

// Four-character code naming a binary stream ("FNAM", "FILE", "PNGf") or a plug-in id ("Qorv").
class FMX_API QuadChar {
public:
    QuadChar();
    QuadChar(char c0, char c1, char c2, char c3);
    explicit QuadChar(const char* fourChars);
    char operator[](int i) const;
    char& operator[](int i);
    bool operator==(const QuadChar& other) const;
    bool operator!=(const QuadChar& other) const { return !(*this == other); }
    uint32_t AsUInt32() const;  // first character in the high byte
    void SetMacType(uint32_t value);

private:
    char chars_[4];
};

class FMX_API Locale {
public:
    enum Type : int32_t { kType_None = 0, kType_System = 1, kType_UnicodeRaw = 2, kType_UnicodeStandard = 3 };
    explicit Locale(int32_t type = kType_System);
    Locale(const Locale& other);
    Locale& operator=(const Locale& other);
    ~Locale();
    int32_t GetType() const;

private:
    int32_t type_;
};

class FMX_API Text {
public:
    // Host encodings of the byte forms (GetBytes, GetBytesEx, AssignWithLength).
    enum Encoding : int32_t {
        kEncoding_Native = 0, kEncoding_UTF8 = 1, kEncoding_ASCII_DOS = 2, kEncoding_ASCII_Windows = 3,
        kEncoding_ASCII_Mac = 4, kEncoding_ISO_8859_1 = 5, kEncoding_ShiftJIS_Mac = 6, kEncoding_ShiftJIS_Win = 7,
        kEncoding_Korean_Mac = 8, kEncoding_Korean_Win = 9, kEncoding_Korean_Johab = 10,
        kEncoding_ChineseTrad_Mac = 11, kEncoding_ChineseTrad_Win = 12, kEncoding_ChineseSimp_Mac = 13,
        kEncoding_ChineseSimp_Win = 14, kEncoding_Cyrillic_Mac = 15, kEncoding_Cyrillic_Win = 16,
        kEncoding_ISO_8859_5 = 17, kEncoding_CentralEurope_Mac = 18, kEncoding_EasternEurope_Win = 19,
        kEncoding_ISO_8859_2 = 20, kEncoding_Turkish_Mac = 21, kEncoding_Turkish_Win = 22,
        kEncoding_ISO_8859_3 = 23, kEncoding_ISO_8859_9 = 24, kEncoding_Baltic_Win = 25,
        kEncoding_ISO_8859_4 = 26, kEncoding_Arabic_Mac = 27, kEncoding_Arabic_Win = 28,
        kEncoding_ISO_8859_6 = 29, kEncoding_Greek_Mac = 30, kEncoding_Greek_Win = 31,
        kEncoding_ISO_8859_7 = 32, kEncoding_Hebrew_Mac = 33, kEncoding_Hebrew_Win = 34,
        kEncoding_ISO_8859_8 = 35, kEncoding_ISO_8859_15 = 36
    };
    static constexpr uint32_t kSize_End = 0xFFFFFFFFu;

    Text();
    Text(const Text& other);
    Text& operator=(const Text& other);
    ~Text();

    uint32_t GetSize() const;  // UTF-16 units
    void AssignUnicodeWithLength(const unichar16* s, uint32_t length);
    void AssignWithLength(const char* s, uint32_t byteLength, int32_t encoding = kEncoding_UTF8);
    void SetText(const Text& other, uint32_t position = 0, uint32_t size = kSize_End);
    void AppendText(const Text& other, uint32_t position = 0, uint32_t size = kSize_End);
    // Copies `size` units from `position` into `buffer`; the buffer gets no terminator of its own.
    void GetUnicode(unichar16* buffer, uint32_t position, uint32_t size) const;
    // Writes the text from `position` (at most `size` units) into `buffer` in `encoding`,
    // zero-terminated when room is left.
    void GetBytes(char* buffer, uint32_t bufferSize, uint32_t position = 0, uint32_t size = kSize_End,
                  int32_t encoding = kEncoding_Native) const;
    // Position of `other` at or after `position`, or kSize_End when absent.
    uint32_t Find(const Text& other, uint32_t position = 0) const;

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

class FMX_API FixPt {
public:
    static constexpr int32_t kDefltFixedPrecision = 16;
    explicit FixPt(int32_t value = 0, int32_t precision = kDefltFixedPrecision);
    FixPt(const FixPt& other);
    FixPt& operator=(const FixPt& other);
    ~FixPt();

    void AssignInt(int32_t value);
    void AssignInt64(int64_t value);
    void AssignDouble(double value);
    int32_t AsLong() const;
    int64_t AsLong64() const;
    double AsFloat() const;
    bool AsBool() const;
    int32_t GetPrecision() const;
    void SetPrecision(int32_t precision);
    bool IsInteger() const;

private:
    bool isInteger_;
    int64_t integer_;
    double real_;
    int32_t precision_;
};

class FMX_API DateTime {
public:
    DateTime();
    DateTime(const DateTime& other);
    DateTime& operator=(const DateTime& other);
    ~DateTime();

    void SetNormalizedDate(int16_t month, int16_t day, int16_t year);
    void SetNormalizedTime(int64_t hour, int16_t minute, int16_t second, int32_t microsecond = 0);
    void SetNow();
    bool HasDate() const;
    bool HasTime() const;
    int16_t GetYear() const;
    int16_t GetMonth() const;
    int16_t GetDay() const;
    int32_t GetHour() const;
    int16_t GetMinute() const;
    int16_t GetSec() const;
    int32_t GetMicrosecond() const;

private:
    bool hasDate_, hasTime_;
    int16_t year_, month_, day_;
    int32_t hour_;
    int16_t minute_, second_;
    int32_t microsecond_;
};

class FMX_API BinaryData {
public:
    BinaryData();
    // FileMaker 13: a container of a file's name and whole data, its streams derived by the host.
    BinaryData(const Text& name, uint32_t amount, void* buffer);
    BinaryData(const BinaryData& other);
    BinaryData& operator=(const BinaryData& other);
    ~BinaryData();

    int32_t GetCount() const;
    int32_t GetIndex(const QuadChar& dataType) const;  // negative when absent
    void GetType(int32_t index, QuadChar& dataType) const;
    uint32_t GetSize(int32_t index) const;
    errcode GetData(int32_t index, uint32_t offset, uint32_t amount, void* buffer) const;
    errcode Add(const QuadChar& dataType, uint32_t amount, const void* buffer);
    bool Remove(const QuadChar& dataType);
    void RemoveAll();

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

class FMX_API Data {
public:
    enum DataType : int32_t {
        kDTInvalid = 0, kDTText = 1, kDTNumber = 2, kDTDate = 3, kDTTime = 4, kDTTimeStamp = 5,
        kDTBinary = 6, kDTBoolean = 7
    };

    Data();
    Data(const Data& other);
    Data& operator=(const Data& other);
    ~Data();

    int32_t GetNativeType() const;
    bool IsEmpty() const;
    const Text& GetAsText() const;
    const FixPt& GetAsNumber() const;
    const DateTime& GetAsDate() const;
    const DateTime& GetAsTime() const;
    const DateTime& GetAsTimeStamp() const;
    bool GetAsBoolean() const;
    const BinaryData& GetBinaryData() const;
    const Locale& GetLocale() const;

    errcode SetAsText(const Text& text, const Locale& locale, int32_t nativeType = kDTText);
    errcode SetAsNumber(const FixPt& number, int32_t nativeType = kDTNumber);
    errcode SetAsDate(const DateTime& date, int32_t nativeType = kDTDate);
    errcode SetAsTime(const DateTime& time, int32_t nativeType = kDTTime);
    errcode SetAsTimeStamp(const DateTime& timestamp, int32_t nativeType = kDTTimeStamp);
    errcode SetBinaryData(const BinaryData& binary, bool forceBinaryNativeType = true);
    // Converts the held value to another native type, as the host's calculation engine would.
    errcode ConvertData(int32_t nativeType);
    void Clear(int32_t newNativeType = kDTInvalid);

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

class FMX_API DataVect {
public:
    DataVect();
    DataVect(const DataVect& other);
    DataVect& operator=(const DataVect& other);
    ~DataVect();

    uint32_t Size() const;
    bool IsEmpty() const;
    const Data& At(uint32_t position) const;
    void PushBack(const Data& data);
    void Clear();

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

class FMX_API RowVect {
public:
    RowVect();
    ~RowVect();
    RowVect(const RowVect&) = delete;
    RowVect& operator=(const RowVect&) = delete;

    uint32_t Size() const;
    bool IsEmpty() const;
    const DataVect& At(uint32_t position) const;
    void PushBack(const DataVect& row);
    void Clear();

    struct Impl;

private:
    Impl* impl_;
};

class ExprEnv;

// Every external function and script step the plug-in registers has this shape.
using ExtPluginType = errcode (*)(int16_t functionId, const ExprEnv& environment, const DataVect& parameters,
                                  Data& result);

class FMX_API ExprEnv {
public:
    // Flags of RegisterExternalFunction.
    enum : uint32_t { kMayEvaluateOnServer = 0x00000001, kDisplayInAllDialogs = 0xFF000000 };

    ExprEnv();
    ~ExprEnv();
    ExprEnv(const ExprEnv&) = delete;
    ExprEnv& operator=(const ExprEnv&) = delete;

    errcode Evaluate(const Text& expression, Data& result) const;
    errcode ExecuteFileSQL(const Text& expression, const Text& fileName, const DataVect& parameters,
                           RowVect& result) const;

    static errcode RegisterExternalFunction(const QuadChar& pluginId, int16_t functionId, const Text& functionName,
                                            const Text& functionPrototype, int16_t minArgs, int16_t maxArgs,
                                            uint32_t typeFlags, ExtPluginType funcPtr);
    static errcode UnRegisterExternalFunction(const QuadChar& pluginId, int16_t functionId);

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

}  // namespace fmx

// ---- The call structure passed with every host message ----------------------------------------

// Message codes of FMX_ExternCallStruct::whichCall.
enum FMX_ExternCallMessage : uint8_t {
    kFMXT_Init = 0,
    kFMXT_Idle = 1,
    kFMXT_External = 3,
    kFMXT_Shutdown = 4,
    kFMXT_DoAppPreferences = 5,
    kFMXT_GetString = 7,
    kFMXT_SessionShutdown = 8,
    kFMXT_FileShutdown = 9
};

// String ids of the get-string message.
enum FMX_StringId : uint8_t {
    kFMXT_NameStr = 128, kFMXT_AppConfigStr = 129, kFMXT_OptionsStr = 131, kFMXT_HelpURLStr = 132
};

// Starts a host script: database name, script name, script control, optional parameter.
using FMX_StartScriptCall = fmx::errcode (*)(const fmx::Text* fileName, const fmx::Text* scriptName,
                                              uint8_t control, const fmx::Data* parameter);
// Fills an expression environment with the host's current calculation environment.
using FMX_CurrentEnvCall = fmx::errcode (*)(fmx::ExprEnv* environment);

struct FMX_ExternCallStruct {
    int16_t extnVersion;          // the host's plug-in API version
    uint8_t whichCall;            // FMX_ExternCallMessage
    uint8_t parm1;                // application kind, idle level or string id
    uint64_t parm2;               // version text pointer, session id or language id
    uint64_t parm3;               // buffer size in UTF-16 units or file id
    int64_t result;               // start-up answer, or the address of the host's UTF-16 buffer
    FMX_StartScriptCall cStartScript;
    FMX_CurrentEnvCall cEnvironment;
};

using FMX_ExternCallProcPtr = void (*)(FMX_ExternCallStruct* externCallStruct);
