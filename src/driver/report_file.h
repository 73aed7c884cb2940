// --report=FILE: one row per puzzle of the run, as CSV or JSON by the
// file's extension, written whole or not at all like every output.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/driver.h"

enum class ReportKind { NONE, CSV, JSON };
// The kind a report's name asks for; NONE for an extension of neither.
ReportKind report_kind(std::string_view name);

// The report's bytes.
std::string report_text(ReportKind kind, std::span<const PuzzleRecord> rows);

// Writes the report; false after the write error was shown.
bool write_report(const std::string& name, std::span<const PuzzleRecord> rows);
