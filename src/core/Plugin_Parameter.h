// Converts host values into QorVariable. One converter lives in each session record and is reused
// for every parameter of every call of that session; its text buffer only grows.
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"
#include "values/QorDateTime.h"

class QorVariable;

class PluginParameter {
public:
    // The buffer grows in steps of this many UTF-16 units.
    static constexpr uint32_t kBufferStep = 256;

    PluginParameter() = default;
    PluginParameter(const PluginParameter&) = delete;
    PluginParameter& operator=(const PluginParameter&) = delete;

    virtual void setBuffer(char16_t* newBuffer);
    virtual char16_t* buffer() const;
    virtual void setBufferSize(uint32_t newBufferSize);
    virtual uint32_t bufferSize() const;
    virtual ~PluginParameter();
    // Clears *outResult, name included, and fills it by the host value's native type; an empty or
    // invalid value leaves it of kind None. Nothing happens when outResult is null.
    virtual void extract(const fmx::Data& input, QorVariable* outResult);

    // The whole host text, zero units included (a text is never cut short); the empty text when no
    // buffer could be had.
    ucstring extractText(const fmx::Text& input);
    QorDateTime extractDate(const fmx::DateTime& input);
    QorDateTime extractTime(const fmx::DateTime& input);
    QorDateTime extractTimestamp(const fmx::DateTime& input);

private:
    void growBuffer(uint32_t length);

    char16_t* _buffer = nullptr;
    uint32_t _bufferSize = 0;
};
