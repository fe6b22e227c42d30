#pragma once

// The numbers callers pass to and test from the report engine. Their values are fixed by the
// system's call sites; everything else about the engine is ours.
namespace print::Constants {

// Project kinds: the template's layout and file extension.
constexpr int ProjectLabel = 1; // ".lbl"
constexpr int ProjectList = 2;  // ".lst"
constexpr int ProjectCard = 3;  // ".crd"

// Start modes, a bit set.
constexpr int ModePrinter = 256;
constexpr int ModePreview = 512;
constexpr int ModePrinterOrPreview = 768; // the output dialog offers both
constexpr int ModeExport = 2048;

// Type codes of declared contents (contents always arrive as text).
constexpr int TypeText = 0x10000000;
constexpr int TypeNumber = 0x08000000;
constexpr int TypeBoolean = 0x02000000;
constexpr int TypeBarcode = 0x4000000C;
constexpr int TypePicturePath = 0x20000000;
constexpr int TypePictureMemory = 0x20000004;

// getJobOption(OptionDestination) and its answers.
constexpr int OptionDestination = 13;
constexpr int DestinationPrinter = 1;
constexpr int DestinationPreview = 2; // the one value callers test
constexpr int DestinationFile = 3;

// setJobOptionText(OptionExportModule, "PDF"); setExportOption(ExportKindExport, "PDF", ...).
constexpr int OptionExportModule = 2;
constexpr int ExportKindExport = 1;

// startJobWithBox: a box showing a text and a percentage.
constexpr int BoxKindPercent = 2;

// Results. Callers test only Ok and PageFull; the others explain a failure (see lastError()).
constexpr int Ok = 0;
constexpr int PutOut = 1;              // showPreview only: its pages were printed or saved as PDF
constexpr int PageFull = -998;          // printLine only: nothing printed, the line is pending
constexpr int TemplateMissing = -1;     // missing or unreadable template
constexpr int BadArgument = -2;         // unknown kind, mode or option
constexpr int NoJob = -3;               // no running job, or the job failed earlier
constexpr int NoPrinter = -4;
constexpr int ExportFailed = -5;        // PDF could not be written or mailed
constexpr int Cancelled = -99;          // the user cancelled (output dialog, progress box)

} // namespace print::Constants
