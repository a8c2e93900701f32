# SPDX-License-Identifier: MIT
# Debian's hardening flags for everything that is built, as dpkg-buildflags gives them with every
# hardening feature on: fortify, stack protector, relro, bind-now and whatever else the
# distribution adds. The build type keeps its own optimisation and debug information; fortify
# needs an optimised build, so an unoptimised Debug build goes without it (glibc would warn in
# every file).
option(PICKER_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(PICKER_HARDENING AND DPKG_BUILDFLAGS)
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all ${maint_options}")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=")
    set(hardening_${kind} ${flags})
  endforeach()
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "${maint_options}")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${hardening_CPPFLAGS}>" ${hardening_CXXFLAGS})
  add_link_options(${hardening_LDFLAGS})
  message(STATUS "Hardening flags: ${hardening_CPPFLAGS} (optimised builds) ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
endif()
