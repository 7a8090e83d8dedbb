// Menus read from files: XML files, JSON files, and menu files whose first non-blank line tells
// which of the two they hold.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuMessages.h"
#include "files/QorXMLFiles.h"
#include "files/Qor_FileStream.h"
#include "files/StringListFiles.h"
#include "values/QorXML.h"

namespace {

ucstring windowsPath(const QorFileRef& fileRef) { return fileRef.pathAsString(QorFileRefPathStyleWindows); }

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
    if (!menuOutputGiven(messages)) return false;
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportMenuFailure(messages, L"XML File does not exist: " + windowsPath(fileRef));
        return false;
    }
    QorXML xml;
    ucstring reason;
    if (!qorXMLOpenFile(xml, fileRef, &reason)) {
        MV_DEBUG(reason);
        reportMenuFailure(messages, L"Could not load XML File.");
        return false;
    }
    parseXML(&xml, messages, PluginMenuXMLSource::Solution);
    return true;
}

void PluginMenus::parseXMLFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (readXMLFile(fileRef, messages)) keepPersistentMenus(*this, messages);
}

// True once the text reached the JSON reader, whether it parsed or not.
bool PluginMenus::readJSONFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (!menuOutputGiven(messages)) return false;
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportMenuFailure(messages, L"JSON File does not exist: " + windowsPath(fileRef));
        return false;
    }
    ucstringlist lines;
    const ucstring failure = stringlistLoadFromFile(&lines, fileRef);
    if (!failure.empty()) {
        reportMenuFailure(messages, failure);
        return false;
    }
    readJSONText(lines, messages);
    return true;
}

void PluginMenus::parseJSONFile(const QorFileRef& fileRef, ucstringlist* messages) {
    if (readJSONFile(fileRef, messages)) keepPersistentMenus(*this, messages);
}

void PluginMenus::parseFileMenu(const QorFileRef& fileRef, ucstringlist* messages) {
    if (!menuOutputGiven(messages)) return;
    QorFileRef file(fileRef);
    if (!file.fileExists(nullptr)) {
        reportMenuFailure(messages, L"Menu File does not exist: " + windowsPath(fileRef));
        return;
    }
    MenuFileFormat format = MenuFileFormat::XML;
    const ucstring failure = menuFileFormat(fileRef, &format);
    if (!failure.empty()) {
        reportMenuFailure(messages, failure);
        return;
    }
    // Once the file's format is known the persistent-menus file is rewritten, whatever the reader
    // made of the file.
    if (format == MenuFileFormat::XML)
        readXMLFile(fileRef, messages);
    else
        readJSONFile(fileRef, messages);
    keepPersistentMenus(*this, messages);
}
