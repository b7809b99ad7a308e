// Carries a shared precompiled header; compiles to nothing.
