// The configuration dialog, made for one showing.
#pragma once

#include <string>

class ConfigurationDialog {
public:
    ConfigurationDialog() = default;
    virtual ~ConfigurationDialog() = default;
    // Shows the dialog modally, opened at the named tab; answers whether OK closed it.
    virtual bool show(const std::wstring& startTab = std::wstring());
};
