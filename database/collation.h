#pragma once
// The collation that orders texts as a French reader expects
// (common/ordre_francais.h), registered by Database::open on every
// connection: a text column is sorted with "ORDER BY 2 COLLATE FRANCAIS".
// Numbers and NULL keep the engine's own order beside texts.
inline constexpr char CollationFrancaise[] = "FRANCAIS";
