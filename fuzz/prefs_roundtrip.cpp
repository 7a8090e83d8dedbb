// Random preference sets written through the preference file and read back: every entry the setters
// accepted reads back equal, and every password reads back as set. The input is UTF-8 text whose
// fields are parted by U+001F, name and value in turn; the control byte picks, entry by entry, how
// each is set (as Configure's SET does, as a boolean, as a password).
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "core/Plugin_Prefs.h"
#include "io/KnownFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

struct Entry {
    ucstring name;
    QorVariableType type;
    ucstring text;
    bool operator!=(const Entry& other) const { return name != other.name || type != other.type || text != other.text; }
};

std::vector<Entry> entriesOf(const QorVariableArray& set) {
    std::vector<Entry> entries;
    for (const QorVariable& entry : set) entries.push_back({entry.name(), entry.type(), entry.variableAsString(StringLineEndingTypeCR)});
    return entries;
}

[[noreturn]] void fail(const char* what, const ucstring& name) {
    std::fprintf(stderr, "%s: %s\n", what, ucstringToUTF8String(name).c_str());
    std::abort();
}

const std::string& prefsFolder() {
    static const std::string folder = [] {
        const std::string made = fuzzinput::scratch().linuxFolder + "/appdata";
        std::filesystem::create_directories(made);
        io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t kinds = fuzzinput::control(data, size);
    std::filesystem::remove(prefsFolder() + "/Qor/Mir Vel/2.0/Mir Vel Prefs");
    const ucstring text = fuzzinput::text(data, size);
    std::vector<ucstring> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(L'\x1f', start);
        fields.push_back(text.substr(start, end == ucstring::npos ? ucstring::npos : end - start));
        if (end == ucstring::npos) break;
        start = end + 1;
    }

    PluginPrefsEx written;
    std::map<ucstring, ucstring> passwords;  // by normalised name: the last password set
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const ucstring& name = fields[i];
        const ucstring& value = fields[i + 1];
        const bool accepted = preferenceNameError(name).empty();
        const std::size_t before = written.systemPrefs().size();
        passwords.erase(stringNormalize(name));
        switch ((kinds >> (i % 8)) & 3) {
        case 0:
        case 1:
            if (value.find(L'\r') != ucstring::npos)
                written.setListPref(name, value);
            else
                written.setStringPref(name, value);
            break;
        case 2: written.setBooleanPref(name, !value.empty()); break;
        case 3:
            if (written.setPasswordPref(name, value).empty() != accepted) fail("password name rule", name);
            if (accepted) passwords[stringNormalize(name)] = value;
            break;
        }
        if (!accepted && written.systemPrefs().size() != before) fail("a refused name was stored", name);
    }
    if (!written.save()) fail("save failed", ucstring());

    PluginPrefsEx read;
    read.load(true);
    const std::vector<Entry> expected = entriesOf(written.systemPrefs());
    const std::vector<Entry> got = entriesOf(read.systemPrefs());
    if (got.size() != expected.size()) fail("entries lost or added", ucstring());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) fail("entry read back differs", expected[i].name);
    for (const auto& [name, plain] : passwords)
        if (read.passwordPref(name, L"\x1f") != plain) fail("password read back differs", name);
    return 0;
}
