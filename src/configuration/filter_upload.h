#pragma once

// The Glimmercast's custom downconverter filter: a text file of filter parameters sent to the
// unit line by line.

#include <QByteArray>
#include <QList>
#include <QString>

namespace strovel {

class frmConfigDetail;

// Sends the file to the current device: each line followed by CR, LF and NUL as "Send HDC
// Parameter", then the end mark 1A 00, sent even while the link is down, under the editor's
// progress bar. The serial port's send threshold and input length are kept and put back. An error
// (a missing file, a line too long for a serial frame) ends the upload without the end mark and
// is reported as "Error uploading file.".
void upload_txt(frmConfigDetail& form, const QString& path);

} // namespace strovel
