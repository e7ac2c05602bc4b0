#ifndef KorReportFrameInterfaces2DH
#define KorReportFrameInterfaces2DH

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <PLANO/Sketch2DData.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameInterfaceHelper.h"

namespace KORVINA {
	class Interface;
}

class KorReportBase;

/*! The interfaces chapter of the 2D input report: a table of the assigned interfaces with their
	sketch colours and kinds, then one section per interface with a sketch in which it stands out
	and its description. */
class KorReportFrameInterfaces2D : public KorReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInterfaces2D)
public:
	/*! Frame id of the chapter; with the sketch number the key of stored sketch settings. */
	static const int FRAME_ID = 5;

	/*! Takes the assigned interface names from the report's project helper; one sketch each. */
	KorReportFrameInterfaces2D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameInterfaces2D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	/*! The kind of an interface as the table writes it. */
	static QString interfaceKindText(const KORVINA::Interface & iface);

	/*! Sorted names of the assigned interfaces, one section each. */
	const QStringList & interfaceNames() const { return m_interfaceNames; }
	const Panelo::Table & interfaceTable() const { return m_table; }
	/*! The sketch data of the sections of the last update, in section order. */
	const std::vector<PLANO::Sketch2DData> & sketchData() const { return m_sketchData; }

private:
	/*! The first project interface with that name; null when there is none. */
	const KORVINA::Interface * findInterface(const QString & name) const;
	void fillTable(double width);

	KorReportBase *												m_korReport;
	QStringList													m_interfaceNames;
	Panelo::TextFrame											m_title;
	Panelo::TextFrame											m_emptyText;
	Panelo::Table												m_table;
	std::vector<std::unique_ptr<Panelo::TextFrame> >			m_sectionHeadings;
	std::vector<std::unique_ptr<KorReportFrameInterfaceHelper> >	m_interfaceHelpers;
	std::vector<PLANO::Sketch2DData>							m_sketchData;
};

#endif // KorReportFrameInterfaces2DH
