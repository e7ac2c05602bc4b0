#ifndef KorReportFrameConditions2DH
#define KorReportFrameConditions2DH

#include <algorithm>
#include <memory>
#include <vector>

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include <PLANO/Sketch2DData.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameFunctions.h"

class KorReportBase;

/*! Common layout of the frames that list the conditions of one kind assigned in a 2D
	construction: a title, a numbered table with the condition colours, then per condition a sketch
	in which it is highlighted, followed by the description its helper writes. Sketch k belongs to
	the k-th name (names sorted, fixed at construction). A frame without assigned conditions shows
	a single line instead.
	The derived frame gives the texts, the colours, how a sketch marks the condition and the
	helper that describes it. The template is instantiated in its .cpp for the helpers in use.
*/
template <class Helper>
class KorReportFrameConditions2D : public KorReportFrameBase {
public:
	~KorReportFrameConditions2D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	const QStringList & names() const { return m_names; }
	const Panelo::Table & overviewTable() const { return m_overviewTable; }
	/*! The data of the sketches of the last layout, in sketch order. */
	const std::vector<PLANO::Sketch2DData> & sketchData() const { return m_sketchData; }
	const std::vector<std::unique_ptr<Helper> > & helpers() const { return m_helpers; }

protected:
	/*! The names are those referenced by assignments of type \a assignmentType; \a frameId is the
		frame id under which the stored sketch options are found. */
	KorReportFrameConditions2D(KorReportBase * report, QTextDocument * textDocument, int assignmentType,
							   int frameId);

	/*! Heading text (without markup). */
	virtual QString title() const = 0;
	/*! The line shown when no condition of this kind is assigned. */
	virtual QString noneAssignedText() const = 0;
	/*! Translates \a text in the context of the derived frame. */
	virtual QString translate(const char * text) const = 0;
	/*! The colours of the conditions by name. */
	virtual const QMap<QString, QColor> & conditionColors() const = 0;
	/*! Marks condition \a name in the sketch; \a storedOptions tells whether the user stored
		options for this sketch. */
	virtual void markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
							   bool storedOptions) const = 0;
	/*! Creates the helper that adds the description of condition \a name (table number \a number)
		to this frame; nullptr when there is nothing to describe. */
	virtual std::unique_ptr<Helper> describe(const QString & name, const QString & number,
											 QPaintDevice * device, double width) = 0;

	/*! The entry of \a conditions called \a name, or nullptr. */
	template <class Condition>
	static const Condition * conditionNamed(const std::vector<Condition> & conditions, const QString & name) {
		const auto it = std::find_if(conditions.begin(), conditions.end(), [&](const Condition & c) {
			return QString::fromStdString(c.m_name) == name;
		});
		return it == conditions.end() ? nullptr : &*it;
	}

	KorReportBase *							m_korReport;

private:
	void fillOverviewTable(double width);

	int										m_frameId;
	QStringList								m_names;
	Panelo::TextFrame						m_title;
	Panelo::TextFrame						m_message;
	Panelo::Table							m_overviewTable;
	std::vector<PLANO::Sketch2DData>		m_sketchData;
	std::vector<std::unique_ptr<Helper> >	m_helpers;
};

#endif // KorReportFrameConditions2DH
