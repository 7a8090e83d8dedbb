// A data value seen as each of the other native types, as the host's calculation engine sees it.
#pragma once

#include <optional>
#include <string>

#include "HostObjects.h"

namespace host {

std::u16string containerText(const fmx::BinaryData& binary);  // the file name the container holds
std::u16string textOf(const fmx::Data::Impl& value);
fmx::FixPt numberOf(const fmx::Data::Impl& value);
std::optional<fmx::DateTime> dateOf(const fmx::Data::Impl& value);
std::optional<fmx::DateTime> timeOf(const fmx::Data::Impl& value);
std::optional<fmx::DateTime> timestampOf(const fmx::Data::Impl& value);

}  // namespace host
