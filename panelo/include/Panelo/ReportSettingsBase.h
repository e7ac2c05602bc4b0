#ifndef Panelo_ReportSettingsBaseH
#define Panelo_ReportSettingsBaseH

#include <QFont>
#include <QString>

#include <set>

class QSettings;

namespace Panelo {

/*! What the user chooses for a report and what survives between runs: the frame types shown, page
	numbers, the report font and the default line widths of report tables. Kept in the application's
	settings in the group "ReportSettings". */
class ReportSettingsBase {
public:
	ReportSettingsBase();
	virtual ~ReportSettingsBase();

	/*! Reads the keys of the group; a missing key keeps the current value. */
	virtual void read(QSettings & settings);
	virtual void write(QSettings & settings);
	/*! Number of content frame types (types 2 to n + 1); 0 shows every content frame. */
	virtual int numberOfFrameTypes() const { return 0; }

	bool isFrameActivated(int frameType) const { return m_activatedFrames.count(frameType) > 0; }

	/*! Frame types shown: 0 page header, 1 page footer, 2 and above content frames. */
	std::set<int>	m_activatedFrames;
	bool			m_showPageNumbers = true;
	QString			m_defaultFontFamily;
	QFont			m_reportFont;
	int				m_defaultInt1 = 8;
	int				m_defaultInt2 = 1;
	double			m_outerBorderWidth = 1.5;
	double			m_innerBorderWidth = 0.7;
};

} // namespace Panelo

#endif // Panelo_ReportSettingsBaseH
