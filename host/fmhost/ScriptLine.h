// One line of an fmhost script with its number, and the sources lines come from.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace fmhost {

struct ScriptLine {
    std::string text;
    int number = 0;
};

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line, or false at the end.
    virtual bool next(ScriptLine& line) = 0;
};

// Lines of a stream; with a prompt (a terminal) the prompt is written before each line is read.
class StreamLineSource : public LineSource {
public:
    StreamLineSource(std::istream& in, std::ostream* prompt);
    bool next(ScriptLine& line) override;

private:
    std::istream& in_;
    std::ostream* prompt_;
    int number_ = 0;
};

// Lines kept in memory (a host script's body).
class VectorLineSource : public LineSource {
public:
    explicit VectorLineSource(const std::vector<ScriptLine>& lines) : lines_(lines) {}
    bool next(ScriptLine& line) override;

private:
    const std::vector<ScriptLine>& lines_;
    size_t position_ = 0;
};

}  // namespace fmhost
