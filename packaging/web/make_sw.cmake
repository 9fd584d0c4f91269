# Writes site/sw.js from its template with the manifest of the site: each file the game needs,
# with the start of its content's SHA-256, so a new release fetches only the files that changed.
# The compressed copies are the server's business and the screenshots only the installer's.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "(\\.gz|\\.br|\\.tmp)$|^screenshots/")
list(SORT files)
set(FILES "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(SUBSTRING ${h} 0 16 h)
  string(APPEND FILES "    '${f}': '${h}',\n")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
