#ifndef KorReportFrameClimateDescriptionH
#define KorReportFrameClimateDescriptionH

#include <QStringList>

#include <ZEK/Path.h>
#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>

namespace Panelo {
	class Table;
	class TextFrame;
}

class KorReportLocationClimate;
namespace WTX {
	class ClimateDataLoader;
}

/*! Describes the project's location climate file: station data, mean air temperature, yearly rain
	load and the file's comment. */
class KorReportFrameClimateDescription : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameClimateDescription)
public:
	KorReportFrameClimateDescription(KorReportLocationClimate * report, QTextDocument * textDocument);
	~KorReportFrameClimateDescription() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

	/*! Notes on what the climate file holds and the location report takes as it is: the hours of
		an EPW file beyond its first year and the values outside the physical range, by component. */
	static QStringList fileNotes(const ZEK::Path & file, const WTX::ClimateDataLoader & loader);

private:
	KorReportLocationClimate *	m_locationReport;
	Panelo::TextFrame *			m_title;
	Panelo::Table *				m_table;
	Panelo::TextFrame *			m_message;
};

#endif // KorReportFrameClimateDescriptionH
