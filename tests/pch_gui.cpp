// Compiled only to hold the precompiled header the windows' tests share.
