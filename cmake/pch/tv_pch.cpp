// Compiles nothing itself: it owns the precompiled header the Qt-based targets share.
