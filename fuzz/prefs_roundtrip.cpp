// Random preference sets written through the preference file by two writers in turn and read back:
// the first writer saves, a second one (another host) reads the file, sets its own entries and saves,
// then the first sets more and saves again without looking at the file first. Before the second and
// the third round another program may empty the file (no bytes, or only the byte order mark) or
// delete it: what was saved before is then gone. Every entry either set reads back as the last save
// that set it left it (or is gone when the file went after that save), and every password as last
// set. The input is a control byte, a disturbance byte, then UTF-8 text whose fields are parted by
// U+001F, name and value in turn, the pairs shared out over the three rounds in thirds; the control
// byte picks, entry by entry, how each is set (as Configure's SET does, as a boolean, as a password),
// and the disturbance byte what happens to the file before the second round (bits 0-1: nothing,
// emptied, emptied to the byte order mark, deleted) and before the third (bits 2-3).
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "core/Plugin_Prefs.h"
#include "io/KnownFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

struct Entry {
    ucstring name;
    QorVariableType type;
    ucstring text;
    bool operator==(const Entry&) const = default;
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

using Model = std::map<ucstring, Entry>;  // by normalised name: the entry as last saved

// Sets one entry as the control bits say; checks the name rule and keeps the password set.
void setEntry(PluginPrefsEx& prefs, const ucstring& name, const ucstring& value, unsigned how,
              std::map<ucstring, ucstring>* passwords) {
    const bool accepted = preferenceNameError(name).empty();
    const std::size_t before = prefs.systemPrefs().size();
    switch (how) {
    case 0:
    case 1:
        if (value.find(L'\r') != ucstring::npos)
            prefs.setListPref(name, value);
        else
            prefs.setStringPref(name, value);
        break;
    case 2: prefs.setBooleanPref(name, !value.empty()); break;
    case 3:
        if (prefs.setPasswordPref(name, value).empty() != accepted) fail("password name rule", name);
        break;
    }
    if (!accepted && prefs.systemPrefs().size() != before) fail("a refused name was stored", name);
    if (!accepted) return;
    if (how == 3)
        (*passwords)[stringNormalize(name)] = value;
    else
        passwords->erase(stringNormalize(name));
}

// One writer's round: its entries set, then saved; the model takes what the save wrote for them.
void writeRound(PluginPrefsEx& prefs, const std::vector<ucstring>& fields, std::size_t from, std::size_t to,
                uint8_t kinds, Model* model, std::map<ucstring, ucstring>* passwords) {
    std::set<ucstring> names;
    for (std::size_t i = from; i + 1 < to; i += 2) {
        setEntry(prefs, fields[i], fields[i + 1], (kinds >> (i % 8)) & 3, passwords);
        if (preferenceNameError(fields[i]).empty()) names.insert(stringNormalize(fields[i]));
    }
    if (!prefs.save()) fail("save failed", prefs.saveError());
    for (const ucstring& name : names) {
        // A debug key the save wrote from the debug state is gone when that is off.
        QorVariableArray::const_iterator found;
        if (!prefs.systemPrefs().variableWithName(name, found))
            model->erase(name);
        else
            (*model)[name] = Entry{found->name(), found->type(), found->variableAsString(StringLineEndingTypeCR)};
    }
}

const std::string& prefsFolder();

// Another program empties or deletes the file as `how` says; the model forgets every saved entry.
void disturbFile(unsigned how, Model* model, std::map<ucstring, ucstring>* passwords) {
    if (how == 0) return;
    const std::string file = prefsFolder() + "/Qor/Mir Vel/2.0/Mir Vel Prefs";
    if (how == 3) {
        std::filesystem::remove(file);
    } else {
        std::ofstream emptied(file, std::ios::binary | std::ios::trunc);
        if (how == 2) emptied << "\xEF\xBB\xBF";
        if (!emptied.flush()) fail("the file could not be emptied", ucstring());
    }
    model->clear();
    passwords->clear();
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
    const uint8_t disturbances = fuzzinput::control(data, size);
    std::filesystem::remove(prefsFolder() + "/Qor/Mir Vel/2.0/Mir Vel Prefs");
    const ucstring text = fuzzinput::text(data, size);
    std::vector<ucstring> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(L'\x1f', start);
        fields.push_back(text.substr(start, end == ucstring::npos ? ucstring::npos : end - start));
        if (end == ucstring::npos) break;
        start = end + 1;
    }
    const std::size_t pairs = fields.size() / 2;
    const std::size_t firstEnd = 2 * (pairs / 3), secondEnd = 2 * (2 * pairs / 3);

    Model model;
    std::map<ucstring, ucstring> passwords;  // by normalised name: the last password set
    PluginPrefsEx first;
    writeRound(first, fields, 0, firstEnd, kinds, &model, &passwords);
    disturbFile(disturbances & 3, &model, &passwords);
    {
        PluginPrefsEx second;
        second.load(true);
        writeRound(second, fields, firstEnd, secondEnd, kinds, &model, &passwords);
    }
    disturbFile((disturbances >> 2) & 3, &model, &passwords);
    writeRound(first, fields, secondEnd, fields.size(), kinds, &model, &passwords);

    PluginPrefsEx read;
    read.load(true);
    Model got;
    for (const Entry& entry : entriesOf(read.systemPrefs())) got[stringNormalize(entry.name)] = entry;
    if (got.size() != model.size()) fail("entries lost or added", ucstring());
    for (const auto& [name, entry] : model)
        if (got[name] != entry) fail("entry read back differs", entry.name);
    if (entriesOf(read.systemPrefs()) != entriesOf(first.systemPrefs())) fail("the last writer's set differs", ucstring());
    for (const auto& [name, plain] : passwords)
        if (read.passwordPref(name, L"\x1f") != plain) fail("password read back differs", name);
    return 0;
}
