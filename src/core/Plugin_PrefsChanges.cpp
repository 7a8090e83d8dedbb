/*
 * Finds which preference entries differ between two variable sets and copies just those entries
 * into a third set. changedPrefNames compares the sets in both directions and collects upper-case
 * names in a std::set. copyPrefEntries takes that set, with a source and a target, and replaces,
 * appends or removes one entry per name.
 */
#include "core/Plugin_PrefsChanges.h"

#include "values/QorVariable.h"

namespace {

// Values are compared through their text form with CR line endings, not as native values; name and
// type must also match exactly.
bool sameEntry(const QorVariable& one, const QorVariable& other) {
    return one.name() == other.name() && one.type() == other.type() &&
           one.variableAsString(StringLineEndingTypeCR) == other.variableAsString(StringLineEndingTypeCR);
}

// Names of the entries of `set` that `other` lacks or holds otherwise.
void addDiffering(const QorVariableArray& set, const QorVariableArray& other, std::set<ucstring>* names) {
    for (const QorVariable& entry : set) {
        QorVariableArray::const_iterator found;
        if (!other.variableWithName(entry.name(), found) || !sameEntry(entry, *found))
            names->insert(entry.nameUppercase());
    }
}

}  // namespace

std::set<ucstring> changedPrefNames(const QorVariableArray& before, const QorVariableArray& after) {
    std::set<ucstring> names;
    // The first pass finds entries added or changed in `after`; the second finds those removed
    // from it. A changed entry is found by both passes, and the set keeps it once.
    addDiffering(after, before, &names);
    addDiffering(before, after, &names);
    return names;
}

void copyPrefEntries(const QorVariableArray& source, const std::set<ucstring>& names, QorVariableArray* target) {
    for (const ucstring& name : names) {
        QorVariableArray::const_iterator from;
        if (!source.variableWithName(name, from)) {
            target->removeVariable(name);
            continue;
        }
        QorVariableArray::iterator to;
        if (target->mutableVariableWithName(name, to))
            *to = *from;
        else
            target->addVariable(*from, true);
    }
}
