// Import into and export from containers on each host generation, the picture sizes of older hosts,
// the by-reference text, and the export's stream choice, extensions and refusals.
#include "FileDataFixture.h"
#include "filefuncs/FNAMParser.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_UtilitiesEx.h"
#include "io/FileStream.h"

namespace {

using Bytes = std::string;

// A baseline JPEG of 640 x 480 (no image data: the header is what counts).
const Bytes kJpeg640x480("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
                         "\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9",
                         41);
const Bytes kProgressiveJpeg("\xFF\xD8\xFF\xC2\x00\x11\x08\x01\xE0\x02\x80\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                             21);
const Bytes kGif9("GIF89a\x10\x00\x20", 9);
const Bytes kPng("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x01\x2C\x00\x00\x00\xC8\x08\x06\x00\x00\x00", 29);

class Containers : public FileDataTest {
protected:
    // Passes File and ByReference as 1 or 0 to the import worker and returns its error as UTF-8,
    // empty on success.
    std::string import(const ucstring& file, bool byReference, fmx::Data& result) {
        const ucstring error =
            File_ImportImp(params({text(L"File", file), number(L"ByReference", byReference ? 1 : 0)}), result);
        return ucstringToUTF8String(error);
    }
    // Returns the result text on success or the error behind "! ", so one comparison checks both
    // outcome and message.
    std::string exportTo(const fmx::Data& container, const ucstring& folder, const ucstring& saveAs = L"",
                         const ucstring& type = L"") {
        QorVariable result;
        const ucstring error = File_ExportImp(
            container, params({text(L"Path", folder), text(L"SaveAs", saveAs), text(L"ReqType", type)}), result);
        return error.empty() ? ucstringToUTF8String(result.stringValue()) : "! " + ucstringToUTF8String(error);
    }
    // Gives the bytes of the stream with the four-character type, or "<absent>" when GetIndex
    // finds none, so a missing stream still compares as a string.
    static std::string stream(const fmx::Data& container, const char* type) {
        const fmx::BinaryData& binary = container.GetBinaryData();
        const int32_t index = binary.GetIndex(fmx::QuadChar(type));
        if (index < 0) return "<absent>";
        std::string bytes(binary.GetSize(index), '\0');
        binary.GetData(index, 0, static_cast<uint32_t>(bytes.size()), bytes.data());
        return bytes;
    }
    // Stream types come out in stored order, which the tests compare exactly.
    static std::vector<std::string> types(const fmx::Data& container) {
        std::vector<std::string> out;
        const fmx::BinaryData& binary = container.GetBinaryData();
        for (int32_t i = 0; i < binary.GetCount(); ++i) {
            fmx::QuadChar t;
            binary.GetType(i, t);
            out.push_back({t[0], t[1], t[2], t[3]});
        }
        return out;
    }
    // A failed FNAM parse gives an empty list; otherwise protocol, path and file name.
    static std::vector<std::wstring> fileName(const fmx::Data& container) {
        const std::string fnam = stream(container, "FNAM");
        FNAMParser parser;
        if (!parser.parse(reinterpret_cast<const uint8_t*>(fnam.data()), static_cast<uint32_t>(fnam.size()))) return {};
        return {parser.protocol(), parser.path(), parser.fileName()};
    }
    // Streams are added in the listed order, which the export's stream choice is tested against.
    static fmx::Data container(std::initializer_list<std::pair<const char*, Bytes>> streams) {
        fmx::BinaryData binary;
        for (const auto& [type, bytes] : streams) binary.Add(fmx::QuadChar(type), static_cast<uint32_t>(bytes.size()), bytes.data());
        fmx::Data data;
        data.SetBinaryData(binary);
        return data;
    }
};

TEST_F(Containers, ByReferenceIsTextNamingTheFile) {
    put("pics/a.JPEG", kJpeg640x480);
    put("docs/b.pdf", "%PDF");
    // By reference the result is text: imagewin for the .JPEG file whatever its case, filewin for
    // the PDF, then the path with slashes and a leading slash; a name already in that form comes
    // back unchanged.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"D:\\pics\\a.JPEG", "imagewin:/D:/pics/a.JPEG"},
        {L"D:\\docs\\b.pdf", "filewin:/D:/docs/b.pdf"},
        {L"filewin:/D:/docs/b.pdf", "filewin:/D:/docs/b.pdf"},
    };
    for (const auto& [file, expected] : cases) {
        fmx::Data result;
        EXPECT_EQ(import(file, true, result), "");
        EXPECT_EQ(result.GetNativeType(), fmx::Data::kDTText);
        EXPECT_EQ(resultUtf8(result), expected);
    }
    // Exported into the folder that holds it: nothing to copy. Elsewhere: copied.
    fmx::Data reference;
    ASSERT_EQ(import(L"D:\\docs\\b.pdf", true, reference), "");
    // Exporting into the folder holding the file succeeds with nothing copied; another folder gets
    // a copy; a second copy there is refused; once the source is gone even a new SaveAs fails.
    EXPECT_EQ(exportTo(reference, L"D:\\docs"), "Exported file to: D:\\docs");
    std::filesystem::create_directory(onD("out"));
    EXPECT_EQ(exportTo(reference, L"D:\\out"), "Exported file to: D:\\out");
    EXPECT_EQ(get("out/b.pdf"), "%PDF");
    EXPECT_EQ(exportTo(reference, L"D:\\out"),
              "! Could not copy By Reference File to 'D:\\out\\b.pdf': Destination File already exists: b.pdf");
    std::filesystem::remove(onD("docs/b.pdf"));
    EXPECT_EQ(exportTo(reference, L"D:\\out", L"c.pdf"), "! The Referenced File in the Container does not exist.");
}

TEST_F(Containers, OlderHostsWriteTheStreamsThemselves) {
    // The host is restarted at API 53 before the files are imported.
    pluginConfigShutdown();
    startHost(53);
    registerQorStreamHostText();
    put("pics/a.jpg", kJpeg640x480);
    put("pics/p.jpg", kProgressiveJpeg);
    put("pics/g.gif", kGif9);
    put("pics/i.png", kPng);
    put("pics/100%.txt", "hundred");
    // Each picture gets its format stream, then MAIN, SIZE and FNAM; the text file gets FILE, MAIN
    // and FNAM with no SIZE, and its percent sign survives in the reference.
    struct Case {
        const wchar_t* file;
        std::vector<std::string> types;
        Bytes size;
        std::vector<std::wstring> reference;
    } const cases[] = {
        {L"D:\\pics\\a.jpg", {"JPEG", "MAIN", "SIZE", "FNAM"}, Bytes("\x02\x80\x01\xE0", 4), {L"imagewin", L"/D:/pics/", L"a.jpg"}},
        {L"D:\\pics\\p.jpg", {"JPEG", "MAIN", "SIZE", "FNAM"}, Bytes("\x00\x32\x00\x32", 4), {L"imagewin", L"/D:/pics/", L"p.jpg"}},
        {L"D:\\pics\\g.gif", {"GIFf", "MAIN", "SIZE", "FNAM"}, Bytes("\x00\x10\x00\x32", 4), {L"imagewin", L"/D:/pics/", L"g.gif"}},
        {L"D:\\pics\\i.png", {"PNGf", "MAIN", "SIZE", "FNAM"}, Bytes("\x01\x2C\x00\xC8", 4), {L"imagewin", L"/D:/pics/", L"i.png"}},
        {L"D:\\pics\\100%.txt", {"FILE", "MAIN", "FNAM"}, "<absent>", {L"filewin", L"/D:/pics/", L"100%.txt"}},
    };
    for (const Case& c : cases) {
        fmx::Data result;
        ASSERT_EQ(import(c.file, false, result), "") << ucstringToUTF8String(c.file);
        EXPECT_EQ(types(result), c.types);
        EXPECT_EQ(stream(result, "SIZE"), c.size) << ucstringToUTF8String(c.file);
        EXPECT_EQ(fileName(result), c.reference);
        // MAIN holds the four-character name of the first stream.
        EXPECT_EQ(stream(result, "MAIN"), c.types[0]);
    }
}

TEST_F(Containers, NewerHostsDeriveTheStreamsFromNameAndData) {
    // Each API restarts the host and writes the files again; the .bin file of 3 MiB plus 5 bytes
    // is kept whole in FILE.
    for (int16_t api : {54, 55, 57}) {
        pluginConfigShutdown();
        startHost(api);
        put("big.bin", std::string(3 * 1048576 + 5, 'z'));
        put("100%.txt", "hundred");
        fmx::Data big, named;
        ASSERT_EQ(import(L"D:\\big.bin", false, big), "") << api;
        EXPECT_EQ(types(big), (std::vector<std::string>{"FILE", "MAIN", "FNAM"}));
        EXPECT_EQ(stream(big, "FILE"), std::string(3 * 1048576 + 5, 'z'));
        ASSERT_EQ(import(L"D:\\100%.txt", false, named), "");
        // The container's text is the file name, and its FNAM reference has an empty path.
        EXPECT_EQ(resultUtf8(named), "100%.txt");
        EXPECT_EQ(fileName(named), (std::vector<std::wstring>{L"filewin", L"", L"100%.txt"}));
        // The round trip: the same bytes under the same name.
        std::filesystem::create_directories(onD("out" + std::to_string(api)));
        const ucstring out = L"D:\\out" + std::to_wstring(api);
        // With no SaveAs the stored name is used, so 100%.txt reappears with its bytes.
        EXPECT_EQ(exportTo(named, out), "Exported file to: " + ucstringToUTF8String(out));
        EXPECT_EQ(get("out" + std::to_string(api) + "/100%.txt"), "hundred");
    }
}

TEST_F(Containers, ImportRefusals) {
    std::filesystem::create_directory(onD("dir"));
    fmx::Data result;
    // An empty File, a missing file and a folder are refused, and result stays invalid.
    EXPECT_EQ(import(L"", false, result), "You must specify the file to import ('File' parameter).");
    EXPECT_EQ(import(L"D:\\missing.txt", false, result), "File does not exist.");
    EXPECT_EQ(import(L"D:\\dir", false, result), "File does not exist.");
    EXPECT_EQ(result.GetNativeType(), fmx::Data::kDTInvalid);
}

TEST_F(Containers, ExportChoosesAStreamAndItsExtension) {
    std::filesystem::create_directory(onD("out"));
    const std::vector<std::wstring> none;
    // Without ReqType: GIFf and "PNG " win over JPEG; FILE wins over JPEG and PDF and gets no
    // extension; MAIN naming JPEG picks JPEG with .jpg; PICT goes to .pct behind 512 zero bytes; a
    // SaveAs extension of any case is kept. ReqType PNG picks the "PNG " stream.
    struct Case {
        fmx::Data container;
        const wchar_t* saveAs;
        const wchar_t* type;
        const char* file;
        Bytes content;
    } const cases[] = {
        {container({{"JPEG", "jpeg"}, {"GIFf", "gif"}}), L"pic", L"", "pic.gif", "gif"},
        {container({{"JPEG", "jpeg"}, {"PNG ", "png"}}), L"p2", L"", "p2.png", "png"},
        {container({{"PNG ", "png"}, {"JPEG", "jpeg"}}), L"p3.PNG", L"PNG", "p3.PNG", "png"},
        {container({{"JPEG", "j"}, {"FILE", "file"}, {"PDF ", "pdf"}}), L"f", L"", "f", "file"},
        {container({{"PDF ", "pdf"}, {"MAIN", "JPEG"}, {"JPEG", "j"}}), L"m", L"", "m.jpg", "j"},
        {container({{"PICT", "pict"}}), L"pict", L"", "pict.pct", std::string(512, '\0') + "pict"},
        {container({{"XMLO", "<x/>"}}), L"x.Xml", L"", "x.Xml", "<x/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportTo(c.container, L"D:\\out", c.saveAs, c.type), "Exported file to: D:\\out") << c.file;
        EXPECT_EQ(get(std::string("out/") + c.file), c.content) << c.file;
    }
    // A requested type the container lacks fails instead of falling back.
    EXPECT_EQ(exportTo(container({{"JPEG", "j"}}), L"D:\\out", L"q", L"GIFf"),
              "! The Requested Container Type was not found in the container.");
    // With no known type an FNAM stream is parsed for a name and its parse error is reported; with
    // no FNAM either, the export fails as having no known type.
    EXPECT_EQ(exportTo(container({{"ABCD", "j"}, {"FNAM", ""}}), L"D:\\out", L"q"),
              "! There was an error getting the file info from the container: The File Name Stream ended before its File References.");
    EXPECT_EQ(exportTo(container({{"ABCD", "j"}}), L"D:\\out", L"q"), "! No known Container Type existed in the container.");
    // Never overwritten.
    EXPECT_EQ(exportTo(container({{"GIFf", "new"}}), L"D:\\out", L"pic"),
              "! A File with the specified File Name already exists in the Folder: D:\\out\\pic.gif");
    // The refused export leaves the earlier pic.gif as it was.
    EXPECT_EQ(get("out/pic.gif"), "gif");
    // A missing folder, an empty container and an empty Path each get their own refusal.
    EXPECT_EQ(exportTo(container({{"GIFf", "x"}}), L"D:\\nowhere"), "! Folder does not exist: D:\\nowhere");
    EXPECT_EQ(exportTo(fmx::Data(), L"D:\\out"), "! Container is empty.");
    EXPECT_EQ(exportTo(container({{"GIFf", "x"}}), L""), "! You must specify the path to export the file to ('Path' parameter).");
}

TEST_F(Containers, TextOnlyContainersAreSavedAsText) {
    std::filesystem::create_directory(onD("out"));
    fmx::Data textOnly;
    // Text alone is written as UTF-8 with each CR as CR LF: Untitled.txt without SaveAs, .txt
    // added to a bare name, a given extension kept, never overwriting.
    textOnly.SetAsText(host::textFromUtf8("caf\xC3\xA9\rline two"), fmx::Locale(fmx::Locale::kType_System));
    EXPECT_EQ(exportTo(textOnly, L"D:\\out"), "Exported file to: D:\\out");
    EXPECT_EQ(get("out/Untitled.txt"), "caf\xC3\xA9\r\nline two");
    EXPECT_EQ(exportTo(textOnly, L"D:\\out", L"notes"), "Exported file to: D:\\out");
    EXPECT_EQ(get("out/notes.txt"), "caf\xC3\xA9\r\nline two");
    EXPECT_EQ(exportTo(textOnly, L"D:\\out", L"notes.md"), "Exported file to: D:\\out");
    EXPECT_EQ(exportTo(textOnly, L"D:\\out", L"notes.md"),
              "! A File with the specified File Name already exists in the Folder: D:\\out\\notes.md");
}

TEST_F(Containers, AFailedExportRemovesItsPartialFile) {
    std::filesystem::create_directory(onD("out"));
    // A write is made to fail with "disk full"; the answer must carry that text after its prefix,
    // and big.bin must be gone.
    io::failFileStreamOperation(io::FileStreamOperation::Write, 2, L"disk full");
    const std::string answer = exportTo(container({{"FILE", std::string(100000, 'd')}}), L"D:\\out", L"big.bin");
    EXPECT_EQ(answer.rfind("! Error Writing Data to File: ", 0), 0u) << answer;
    EXPECT_NE(answer.find("disk full"), std::string::npos);
    EXPECT_FALSE(has("out/big.bin"));
}

// A stream that only announces its size: a read is counted and fails.
class AnnouncedSizeStream : public QorStream {
public:
    explicit AnnouncedSizeStream(int64_t size) { setSize(size); }
    // Every read fails with an error text and is counted, so any read attempt shows in reads.
    std::int32_t readBytes(std::uint8_t*, std::int32_t) override {
        ++reads;
        mutableErrorString() = L"read";
        return -1;
    }
    int reads = 0;
};

TEST_F(Containers, HostsTakingDataWholeRefuseWhatTheyCannotCountBeforeReading) {
    // On APIs 53 and 54, 2^32 (one past the 4294967295-byte limit) and 2^32 + 5 are refused from
    // the announced size alone: no read, empty result.
    for (int16_t api : {53, 54}) {
        pluginConfigShutdown();
        startHost(api);
        for (int64_t size : {int64_t{1} << 32, (int64_t{1} << 32) + 5}) {
            AnnouncedSizeStream big(size);
            fmx::Data result;
            EXPECT_EQ(importContainer(result, &big, L"/D:/", L"big.bin"),
                      L"The file is larger than this host can hold in a container (4294967295 bytes at most).")
                << api << " " << size;
            EXPECT_EQ(big.reads, 0);
            EXPECT_TRUE(result.IsEmpty());
        }
    }
}

TEST(ContainerPictureSize, FramesAndShortData) {
    struct Case {
        const char* type;
        Bytes data;
        uint16_t width, height;
    } const cases[] = {
        {"JPEG", kJpeg640x480, 640, 480},
        {"JPEG", kProgressiveJpeg, 50, 50},
        {"JPEG", kJpeg640x480.substr(0, 28), 50, 480},  // frame found, its width cut off
        {"JPEG", Bytes("\xFF\xE0\xFF\xFF", 4), 50, 50},  // a segment longer than the data
        {"GIFf", kGif9, 16, 50},
        {"PNGf", kPng, 300, 200},
        {"PNGf", kPng.substr(0, 20), 300, 50},
    };
    // Where a dimension cannot be read, or the data ends first, it becomes 50: kProgressiveJpeg
    // gives 50 by 50, the 28-byte JPEG keeps only its height, an overlong segment gives 50 by 50,
    // and the nine-byte GIF and 20-byte PNG keep only their width.
    for (const Case& c : cases) {
        uint16_t width = 0, height = 0;
        containerPictureSize(c.type, reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), &width, &height);
        EXPECT_EQ(width, c.width) << c.type << " " << c.data.size();
        EXPECT_EQ(height, c.height) << c.type << " " << c.data.size();
    }
}

}  // namespace
