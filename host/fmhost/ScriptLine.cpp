/*
 * Supplies script lines either from a stream, numbered from 1 as they are read, or from a vector
 * that hands back its stored lines with their own numbers.
 */
#include "ScriptLine.h"

#include <ostream>

namespace fmhost {

StreamLineSource::StreamLineSource(std::istream& in, std::ostream* prompt) : in_(in), prompt_(prompt) {}

bool StreamLineSource::next(ScriptLine& line) {
    if (prompt_) *prompt_ << "fmhost> " << std::flush;
    if (!std::getline(in_, line.text)) {
        if (prompt_) *prompt_ << "\n";
        return false;
    }
    // Drops a final CR, so that scripts with CR LF line ends read the same as LF ones.
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    line.number = ++number_;
    return true;
}

bool VectorLineSource::next(ScriptLine& line) {
    if (position_ >= lines_.size()) return false;
    line = lines_[position_++];
    return true;
}

}  // namespace fmhost
