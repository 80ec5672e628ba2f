// Reader of the transition result files written by the spectrum calculation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EcTrans.h"
#include "Tools.h"

// Fills T from the file at T.path (T.file and T.path set by the caller). On
// return either T.valid is true, or T.reason tells why the record is unusable.
void ReadTrans(const Tools* tools, ECTrans& T);

// Every line of the file, one trailing carriage return removed; false when the
// path is not a regular file (a folder, a device, a pipe) or cannot be read
// whole.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

// White space removed at both ends: blanks, tabs, carriage returns, line
// feeds, and the form feeds and vertical tabs that Split also takes as blanks.
std::string Trim(std::string_view s);

// White-space separated tokens.
std::vector<std::string> Split(std::string_view s);

// True when the whole token is one finite decimal number (optional sign,
// digits with an optional point, optional exponent); leading blanks allowed.
bool IsNumber(std::string_view s);

// First index in [max(from,0), min(to,size)) whose line contains key; -1 if none.
int FindLine(const std::vector<std::string>& L, int from, int to, std::string_view key);
// The same, but the trimmed line must equal key.
int FindTrim(const std::vector<std::string>& L, int from, int to, std::string_view key);

// Reads a value and its optional parenthesised uncertainty from V[k...],
// advancing k; false (x untouched) when no number stands at k.
bool TakeValUnc(const Tools* tools, const std::vector<std::string>& V, std::size_t& k,
                ValUnc& x);
// TakeValUnc on the tokens after the first occurrence of label in line.
bool ParseAfter(const Tools* tools, std::string_view line, std::string_view label, ValUnc& x);
// ParseAfter on the first line of [from, to) containing label.
bool ParseIn(const Tools* tools, const std::vector<std::string>& L, int from, int to,
             std::string_view label, ValUnc& x);

// Daughter level energy text of a "Daughter nucleus:" line, without "keV".
std::string ParseLevel(std::string_view line);

// Appends the three-number rows that follow line ihead; rows whose energy does
// not increase are counted in ndup and skipped.
void ReadTable(const std::vector<std::string>& L, int ihead, std::vector<double>& VE,
               std::vector<double>& VS, std::vector<double>& VU, int& ndup);
