#ifndef KorReportFrameAdaptiveWTA2025IndoorClimateHelperH
#define KorReportFrameAdaptiveWTA2025IndoorClimateHelperH

#include <QCoreApplication>

#include "KorReportFrameAdaptiveIndoorClimateHelperBase.h"

class QPaintDevice;

namespace KORVINA {
	class Interface;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Describes an indoor surface with the WTA 2025 adaptive indoor climate model, interface indoor type IndoorWTA2025:
	a table of the model's parameters, its two design curves side by side and, when the project's
	location climate can be used, charts of the indoor temperature and humidity generated for the year.
	The items draw the helper's table: keep the helper as long as the frame shows them.
*/
class KorReportFrameAdaptiveWTA2025IndoorClimateHelper : public KorReportFrameAdaptiveIndoorClimateHelperBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameAdaptiveWTA2025IndoorClimateHelper)
public:
	KorReportFrameAdaptiveWTA2025IndoorClimateHelper(KorReportBase * report, QTextDocument * textDocument);

	/*! Adds the description items to the frame; nothing for an interface of another type or model. */
	void addIndoorClimateDescription(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
									 QPaintDevice * device, double width, bool splitAfter);

protected:
	QString translate(const char * text) const override { return tr(text); }
};

#endif // KorReportFrameAdaptiveWTA2025IndoorClimateHelperH
