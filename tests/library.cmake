# The libraries as a phone gets them: what libsalon.so exports, and the
# protections of the library and the host (read from their ELF headers).
add_test(NAME library.ExportsOnlyTheExpectedEntries
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/library/elf.sh exports $<TARGET_FILE:salon_shipped>
                 ${CMAKE_CURRENT_SOURCE_DIR}/library/exports.txt)
if(NOT SALON_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_test(NAME library.CarriesTheCompilerAndLinkerProtections
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/library/elf.sh hardened $<TARGET_FILE:salon_shipped>
                   $<TARGET_FILE:salon> $<TARGET_FILE:salon_host>)
endif()
