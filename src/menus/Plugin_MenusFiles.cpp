// Menus read from files: XML files, JSON files, and menu files whose first non-blank line tells
// which of the two they hold.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "files/QorXMLFiles.h"
#include "files/Qor_FileStream.h"
#include "files/StringListFiles.h"
#include "values/QorXML.h"

namespace {

ucstring windowsPath(const QorFileRef& fileRef) { return fileRef.pathAsString(QorFileRefPathStyleWindows); }

void reportFailure(ucstringlist* messages, const ucstring& message) {
    MV_DEBUG(message);
    messages->push_back(message);
}

enum class MenuFileFormat { XML, JSON };

// Finds the first non-blank line of the file and tells its format from its first byte; answers an
// error text, empty on success.
ucstring menuFileFormat(const QorFileRef& fileRef, MenuFileFormat* format) {
    const ucstring path = windowsPath(fileRef);
    QorFileStream stream(QorFileStream::kDefaultBufferSize);
    if (!stream.attachToFile(fileRef, QorFileStreamModeRead))
        return L"Could not open file for reading: " + path + L"; " + stream.errorString();
    std::string line;
    while (line.empty() && !stream.atEnd()) {
        stream.readLine(&line, StringLineEndingTypeNone, true);
        if (!stream.errorString().empty()) return L"Error opening or reading from " + path;
        line = stringTrim(line);
    }
    stream.detachFromFile();
    if (line.empty()) return L"Menu file appears to be empty.";
    if (line.front() == '<') {
        *format = MenuFileFormat::XML;
    } else if (line.front() == '{') {
        *format = MenuFileFormat::JSON;
    } else {
        return L"Unknown menu file format; first line: " + ucstringFromUTF8String(line);
    }
    return ucstring();
}

}  // namespace

bool PluginMenus::readXMLFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (messages == nullptr) {
        MV_DEBUG(std::string("Output is NULL."));
        return false;
    }
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportFailure(messages, L"XML File does not exist: " + windowsPath(fileRef));
        return false;
    }
    QorXML xml;
    if (!qorXMLOpenFile(xml, fileRef)) {
        if (!xml.errorString().empty()) MV_DEBUG(xml.errorString());
        reportFailure(messages, L"Could not load XML File.");
        return false;
    }
    parseXML(&xml, messages);
    return true;
}

void PluginMenus::parseXMLFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (readXMLFile(fileRef, messages)) savePersistentMenus();
}

void PluginMenus::parseJSONFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (messages == nullptr) {
        MV_DEBUG(std::string("Output is NULL."));
        return;
    }
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportFailure(messages, L"JSON File does not exist: " + windowsPath(fileRef));
        return;
    }
    ucstringlist lines;
    const ucstring failure = stringlistLoadFromFile(&lines, fileRef);
    if (!failure.empty()) {
        reportFailure(messages, failure);
        return;
    }
    // The text reader rewrites the persistent-menus file when the text parsed; after a parse error
    // the file reader still rewrites it, as a read of a file always does.
    const std::size_t before = messages->size();
    parseJSONText(lines, messages);
    if (messages->size() == before + 1 && messages->back().rfind(L"Error parsing json: ", 0) == 0)
        savePersistentMenus();
}

void PluginMenus::parseFileMenu(const QorFileRef& fileRef, ucstringlist* messages) {
    if (messages == nullptr) {
        MV_DEBUG(std::string("Output is NULL."));
        return;
    }
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportFailure(messages, L"Menu File does not exist: " + windowsPath(fileRef));
        return;
    }
    MenuFileFormat format = MenuFileFormat::XML;
    const ucstring failure = menuFileFormat(fileRef, &format);
    if (!failure.empty()) {
        reportFailure(messages, failure);
        return;
    }
    // Each reader rewrites the persistent-menus file after its read.
    if (format == MenuFileFormat::XML)
        parseXMLFile(fileRef, messages);
    else
        parseJSONFile(fileRef, messages);
}
