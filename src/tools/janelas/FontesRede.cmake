# Sources of this group (appended by its owner).
list(APPEND FONTES_TOOLS_JANELAS)
