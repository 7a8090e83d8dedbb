// Directives for the plug-in's debug log and its preference file:
//
//   @debuglog FOLDER [SOURCE...]
//       prints every file of the folder (a Linux path, relative to the current folder), sorted by
//       name: "== NAME" and then its lines; with SOURCE names (as the File column shows them) only
//       the header line and the lines written from those source files. Thread ids, which change
//       from run to run, are shown as T1, T2, ... in the order they first appear (in file names and
//       in the first column), and source line numbers other than 0, which move with every edit of
//       the code, as "n".
//   @os nt MAJOR.MINOR BUILD [SERVICE PACK...] | @os other DESCRIPTION...
//       the operating system the plug-in sees (by default the running Linux kernel)
//   @touch PATH SECONDS
//       sets the file's modification time to the desktop clock plus SECONDS (may be negative)
//   @write PATH LINE...
//       replaces the file's content by the lines, each ended by CR LF (words in quotation marks keep
//       their blanks; \" and \\ inside)
//   @mode PATH
//       prints the file's permission bits in octal, for example "600"
#pragma once

namespace fmhost {

class DirectiveTable;

void addLogDirectives(DirectiveTable& table);

}  // namespace fmhost
