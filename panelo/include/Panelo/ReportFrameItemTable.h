#ifndef Panelo_ReportFrameItemTableH
#define Panelo_ReportFrameItemTableH

#include <Panelo/ReportFrameItemBase.h>

namespace Panelo {

class Table;

/*! A report item showing a table that belongs to its frame. */
class ReportFrameItemTable : public ReportFrameItemBase {
public:
	ReportFrameItemTable(Table * table, QPaintDevice * paintDevice, double width, double spaceAfter,
						 double spaceBefore, bool splitAfter);

	/*! One table element; with a table its laid-out content. */
	void appendDocumentElements(std::vector<ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & position) override;
	void setCurrentRect() override;

	Table * table() const { return m_table; }

private:
	Table *	m_table;
};

} // namespace Panelo

#endif // Panelo_ReportFrameItemTableH
