// @stream and @container: containers held in $variables (ContainerDirectives.cpp).
#pragma once

namespace fmhost {

class DirectiveTable;

void addContainerDirectives(DirectiveTable& table);

}  // namespace fmhost
