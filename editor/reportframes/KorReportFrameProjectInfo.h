#ifndef KorReportFrameProjectInfoH
#define KorReportFrameProjectInfoH

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>

namespace KORVINA {
	class Project;
}
namespace Panelo {
	class Table;
	class TextFrame;
}

/*! Opens a report with the project's name, variant, user and company and its description. */
class KorReportFrameProjectInfo : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameProjectInfo)
public:
	/*! report is a KorReportBase or a KorReportLocationClimate; the project is read from it. */
	KorReportFrameProjectInfo(Panelo::Report * report, QTextDocument * textDocument);
	~KorReportFrameProjectInfo() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

	/*! The project of a KorReportBase or KorReportLocationClimate; null for other reports or
		before the report was given its data. */
	static const KORVINA::Project * reportProject(const Panelo::Report * report);

private:
	Panelo::Table *		m_table;
	Panelo::TextFrame *	m_descriptionHeading;
	Panelo::TextFrame *	m_description;
};

#endif // KorReportFrameProjectInfoH
