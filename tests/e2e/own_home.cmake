# A home of its own in WORKDIR, and fmhost and the plug-in run from there (hard links, else copies),
# so that preference files, keys, debug logs and the persistent menus kept beside the plug-in belong
# to this script alone. FMHOST and PLUGIN are set to the work dir's copies.
macro(e2e_own_home)
  file(MAKE_DIRECTORY ${WORKDIR}/home/tmp)
  set(ENV{HOME} ${WORKDIR}/home)
  set(ENV{TMPDIR} ${WORKDIR}/home/tmp)
  foreach(name XDG_DATA_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR XDG_CONFIG_HOME)
    unset(ENV{${name}})
  endforeach()
  foreach(program FMHOST PLUGIN)
    get_filename_component(program_name ${${program}} NAME)
    file(CREATE_LINK ${${program}} ${WORKDIR}/${program_name} COPY_ON_ERROR)
    set(${program} ${WORKDIR}/${program_name})
  endforeach()
endmacro()
