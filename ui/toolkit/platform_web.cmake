# SPDX-License-Identifier: MIT
# The browser's events through Qt's own bindings (qstdweb).
target_link_libraries(halorin_ui PRIVATE Qt6::CorePrivate)
