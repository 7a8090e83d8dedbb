// The exported names of the newer host functions, each an indirect function resolved at lookup time
// (see HostNewerFunctions.h). The resolvers run while libraries are being relocated as well as from
// dlsym, so they touch nothing but one atomic word and take no sanitizer instrumentation.
#include "HostModel.h"
#include "HostModelAccess.h"
#include "HostNewerFunctions.h"

// Both attributes go on every resolver together, because a sanitizer check or an instrumentation
// hook would call runtime code that may not be ready yet when a resolver runs during relocation.
#define MVHOST_RESOLVER __attribute__((no_sanitize("address", "undefined"), no_instrument_function))

// Defines an extern "C" resolver named resolve_ plus the exported name, so that the ifunc
// attribute below can name it unmangled. Its return type is taken from the implementation, so the
// pointer it hands back has that exact signature. Bit `index` of the withheld word decides the
// answer. For example, with the word at 0x5, bits 0 and 2 are set, so the resolvers for
// FM_BinaryData_Constructor4 and FM_BinaryData_AddAppend return null and the rest return their
// implementations. A relaxed load is enough because no other data is read in step with this word.
#define MVHOST_EXPORT_NEWER(exported, implementation, index)                                                   \
    extern "C" MVHOST_RESOLVER decltype(&host::newer::implementation) resolve_##exported() {                   \
        const bool withheld = (host::gWithheldNewerFunctions.load(std::memory_order_relaxed) >> (index)) & 1u; \
        return withheld ? nullptr : &host::newer::implementation;                                             \
    }

// The third argument is the bit index, 0 to 11, in NewerFunction order. Each index must appear
// once, so that setting one bit withholds exactly one name.
MVHOST_EXPORT_NEWER(FM_BinaryData_Constructor4, binaryDataConstructor4, 0)
MVHOST_EXPORT_NEWER(FM_BinaryData_AddBegin, binaryDataAddBegin, 1)
MVHOST_EXPORT_NEWER(FM_BinaryData_AddAppend, binaryDataAddAppend, 2)
MVHOST_EXPORT_NEWER(FM_BinaryData_AddFinish, binaryDataAddFinish, 3)
MVHOST_EXPORT_NEWER(FM_Data_GetPostscriptFontID, dataGetPostscriptFontID, 4)
MVHOST_EXPORT_NEWER(FM_Data_GetPostscriptFontInfo, dataGetPostscriptFontInfo, 5)
MVHOST_EXPORT_NEWER(FM_ExprEnv_RegisterExternalFunctionEx, exprEnvRegisterExternalFunctionEx, 6)
MVHOST_EXPORT_NEWER(FM_ExprEnv_SessionID, exprEnvSessionID, 7)
MVHOST_EXPORT_NEWER(FM_ExprEnv_FileID, exprEnvFileID, 8)
MVHOST_EXPORT_NEWER(FM_Text_GetBytesEx, textGetBytesEx, 9)
MVHOST_EXPORT_NEWER(FM_ExprEnv_RegisterScriptStep, exprEnvRegisterScriptStep, 10)
MVHOST_EXPORT_NEWER(FM_ExprEnv_UnRegisterScriptStep, exprEnvUnRegisterScriptStep, 11)

extern "C" {
// Each declaration must have the same signature as its implementation in host::newer, because
// callers reach the implementation through this name with these parameter types. The ifunc string
// must spell the resolver's name exactly, as resolve_ followed by the exported name.
fmx::BinaryData* FM_BinaryData_Constructor4(const fmx::Text&, uint32_t*, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_BinaryData_Constructor4")));
fmx::errcode FM_BinaryData_AddBegin(fmx::BinaryData*, const fmx::QuadChar&, uint32_t*, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_BinaryData_AddBegin")));
fmx::errcode FM_BinaryData_AddAppend(fmx::BinaryData*, uint32_t, uint32_t, const void*, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_BinaryData_AddAppend")));
fmx::errcode FM_BinaryData_AddFinish(fmx::BinaryData*, uint32_t, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_BinaryData_AddFinish")));
uint16_t FM_Data_GetPostscriptFontID(const fmx::Data*, const fmx::Text&, const fmx::ExprEnv&, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_Data_GetPostscriptFontID")));
bool FM_Data_GetPostscriptFontInfo(const fmx::Data*, uint16_t, fmx::Text&, const fmx::ExprEnv&, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_Data_GetPostscriptFontInfo")));
// The long parameter list is kept in the same order as exprEnvRegisterExternalFunctionEx, one for
// one.
fmx::errcode FM_ExprEnv_RegisterExternalFunctionEx(const fmx::QuadChar&, int16_t, const fmx::Text&, const fmx::Text&,
                                                   const fmx::Text&, int16_t, int16_t, uint32_t, fmx::ExtPluginType,
                                                   fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_ExprEnv_RegisterExternalFunctionEx")));
uint64_t FM_ExprEnv_SessionID(const fmx::ExprEnv*, fmx::ErrorRecord&) __attribute__((ifunc("resolve_FM_ExprEnv_SessionID")));
uint64_t FM_ExprEnv_FileID(const fmx::ExprEnv*, fmx::ErrorRecord&) __attribute__((ifunc("resolve_FM_ExprEnv_FileID")));
uint32_t FM_Text_GetBytesEx(const fmx::Text*, char*, uint32_t, uint32_t, uint32_t, int32_t, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_Text_GetBytesEx")));
fmx::errcode FM_ExprEnv_RegisterScriptStep(const fmx::QuadChar&, int16_t, const fmx::Text&, const fmx::Text&,
                                           const fmx::Text&, uint32_t, fmx::ExtPluginType, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_ExprEnv_RegisterScriptStep")));
fmx::errcode FM_ExprEnv_UnRegisterScriptStep(const fmx::QuadChar&, int16_t, fmx::ErrorRecord&)
    __attribute__((ifunc("resolve_FM_ExprEnv_UnRegisterScriptStep")));
}
