// Compiled only to hold the precompiled header the rules' tests share.
