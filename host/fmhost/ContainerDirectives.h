// @stream and @container: containers held in $variables; @bytes: a file's bytes (ContainerDirectives.cpp).
#pragma once

namespace fmhost {

class DirectiveTable;

void addContainerDirectives(DirectiveTable& table);

}  // namespace fmhost
