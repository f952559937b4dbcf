// Internal steps of Offline_Pic_Identification.
#pragma once

// The picture type of the buffer (2, 3, 4 or 5; 0 when none), judged first by the identify form in
// its last 16 bytes, then by the structure of its front. 32 for a null buffer, 33 for a length of
// 0 or one too short to hold a form (below 16, negative included).
int Sub_Pic_Type_Identification(const char *buffer, int length);

// 3 when the buffer starts with a JPEG, optionally a second JPEG, and the raw block "HDRI" directly
// behind them. Else 32 (null), 33 (length 0), 50 (no complete first JPEG) or 64 (nothing, or not
// "HDRI", behind the JPEGs). Unlike the decomposers, the first FF D9 ends the first JPEG.
int Sub_Offline_Pic_No_Tag_Identify(const char *buffer, int length);
