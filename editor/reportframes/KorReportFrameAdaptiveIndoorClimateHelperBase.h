#ifndef KorReportFrameAdaptiveIndoorClimateHelperBaseH
#define KorReportFrameAdaptiveIndoorClimateHelperBaseH

#include <utility>
#include <vector>

#include <QString>

#include <ZEK/UnitVector.h>

#include "KorReportFrameTableHelper.h"

class QPaintDevice;

namespace KORVINA {
	class Interface;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! What the descriptions of the adaptive WTA indoor climate models share: the parameter table,
	the two design curves side by side and the charts of the indoor climate generated for the
	project's location climate year.
*/
class KorReportFrameAdaptiveIndoorClimateHelperBase : public KorReportFrameTableHelper {
public:
	KorReportFrameAdaptiveIndoorClimateHelperBase(KorReportBase * report, QTextDocument * textDocument);

protected:
	/*! The model-specific content of one description. */
	struct Description {
		/*! Number of table rows. */
		unsigned int						m_rowCount = 0;
		/*! Rows 0 and 1 (merged, centred): model title and class. */
		QString								m_title;
		QString								m_classText;
		/*! Label and value of the rows from 2 on, as far as they could be determined. */
		std::vector<std::pair<QString, QString> >	m_rows;
		/*! Design curve of the indoor temperature in C over the ambient temperature in C. */
		std::vector<double>					m_temperatureX;
		std::vector<double>					m_temperatureY;
		/*! The second design curve, its unit and its y-axis title. */
		std::vector<double>					m_secondX;
		std::vector<double>					m_secondY;
		QString								m_secondUnit;
		QString								m_secondTitle;
	};

	/*! Adds table, design curves and generated year to the frame. */
	void addDescription(const KORVINA::Interface & iface, const Description & description,
						Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter);

	/*! Texts in the context of the derived class. */
	virtual QString translate(const char * text) const = 0;

private:
	void addGeneratedYear(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame, QPaintDevice * device,
						  double width, bool splitAfter);
};

#endif // KorReportFrameAdaptiveIndoorClimateHelperBaseH
