/*
 * Holds the report's font, page number option and activated frame types, and stores them in the
 * "ReportSettings" group of a QSettings object. What write() stores, read() takes back.
 */
#include <Panelo/ReportSettingsBase.h>

#include <QSettings>
#include <QStringList>
#include <QTextDocument>

namespace Panelo {

ReportSettingsBase::ReportSettingsBase() :
	m_activatedFrames{0, 1},
	m_defaultFontFamily("Verdana")
{
	// Starts from the text document default, then sets family and size, so the other font
	// attributes come from Qt.
	m_reportFont = QTextDocument().defaultFont();
	m_reportFont.setFamily(m_defaultFontFamily);
	m_reportFont.setPointSize(8);
}

ReportSettingsBase::~ReportSettingsBase() = default;

void ReportSettingsBase::read(QSettings & settings) {
	settings.beginGroup("ReportSettings");
	// a missing key keeps the current value, so empty settings show every frame; an empty text
	// still means that no frame type is activated
	if (settings.contains("ActivatedFrames")) {
		m_activatedFrames.clear();
		const QStringList parts = settings.value("ActivatedFrames").toString().split(" ", Qt::SkipEmptyParts);
		for (const QString & part : parts) {
			bool ok = false;
			const int type = part.toInt(&ok, 10);
			// Parts that are not decimal numbers are skipped: "0 x 3" activates 0 and 3.
			if (ok)
				m_activatedFrames.insert(type);
		}
	}
	if (settings.contains("CurrentPageNumbersVisible"))
		m_showPageNumbers = settings.value("CurrentPageNumbersVisible").toBool();
	if (settings.contains("ReportFont")) {
		const QVariant value = settings.value("ReportFont");
		// A stored value that cannot be turned into a font gives the application's default font,
		// not the previous one.
		if (value.canConvert<QFont>())
			m_reportFont = value.value<QFont>();
		else
			m_reportFont = QFont();
	}
	settings.endGroup();
}

void ReportSettingsBase::write(QSettings & settings) {
	settings.beginGroup("ReportSettings");
	QString frames;
	// Types 0 and 1 become "0 1 "; read() drops the empty part after the last space.
	for (int type : m_activatedFrames)
		frames += QString("%1 ").arg(type);
	settings.setValue("ActivatedFrames", frames);
	settings.setValue("CurrentPageNumbersVisible", m_showPageNumbers);
	settings.setValue("ReportFont", m_reportFont);
	settings.endGroup();
}

} // namespace Panelo
