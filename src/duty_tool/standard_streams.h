#pragma once
// varnok-duty writes the same bytes on every platform: a calendar, a CSV table or a PDF sent to
// standard output must not have its line ends rewritten, and text lines end in LF as on Linux.
// Windows opens the standard streams in text mode, which turns every LF into CR LF (a PDF is then
// broken and a CSV's CR LF becomes CR CR LF); this switches them to binary. Elsewhere it does nothing.
void UseBinaryStandardStreams();
