/*
 * Lays out the contact conditions of a one-dimensional construction: a drawing with numbered
 * lines, then a description per condition. Assignments are reduced to distinct names, and a name's
 * place in that list gives the number used both on the line and in the description. The view
 * helper and description helpers own what the items draw, so items are always removed before
 * helpers. Without assignments the section ends after a short message.
 */
#include "KorReportFrameContactCondition1D.h"

#include <algorithm>

#include <QPen>
#include <QVector>

#include <KORVINA/Assignment.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTextFrame.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"

namespace {

/*! The grid index after which a contact condition at the assignment's place lies; false when its
	location has no place along the construction. */
bool markerIndex(const KORVINA::Assignment & a, int constructionType, long long & index) {
	using A = KORVINA::Assignment;
	// Only locations across the layers count: left and right for X, bottom and top for Y. Both
	// sides of one boundary give the same index: right of element 3 and left of element 4 are both
	// 3. The cast precedes the subtraction, so left of element 0 gives -1.
	if (constructionType == KorReportProjectHelper::Construction1DX) {
		if (a.m_location == A::AL_Left) {
			index = static_cast<long long>(a.m_range.m_left) - 1;
			return true;
		}
		if (a.m_location == A::AL_Right) {
			index = static_cast<long long>(a.m_range.m_right);
			return true;
		}
	}
	else if (constructionType == KorReportProjectHelper::Construction1DY) {
		if (a.m_location == A::AL_Bottom) {
			index = static_cast<long long>(a.m_range.m_bottom) - 1;
			return true;
		}
		if (a.m_location == A::AL_Top) {
			index = static_cast<long long>(a.m_range.m_top);
			return true;
		}
	}
	return false;
}

} // namespace


KorReportFrameContactCondition1D::KorReportFrameContactCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_message(textDocument)
{
}


// Members of this class are destroyed before the inherited m_items, so leaving the clearing to the
// base class would let items outlive the helpers they point to.
KorReportFrameContactCondition1D::~KorReportFrameContactCondition1D() {
	// the items draw the helpers' text frames and tables: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameContactCondition1D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing a helper deleted below
	m_items.clear();
	deleteSubFrames();
	m_helpers.clear();
	m_viewHelper.reset();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h3>%1</h3>").arg(tr("Contact conditions")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 0, false));

	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const std::vector<KORVINA::Assignment> & assignments =
		helper.m_assignments[KORVINA::Assignment::AT_ContactCondition];
	if (assignments.empty()) {
		m_message.setText(QString("%1").arg(tr("No contact conditions used.")));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_message, device, width, spacing, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	const std::vector<double> steps = helper.gridSteps1D().m_data;
	QPen pen(Qt::black, 0.5, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
	std::vector<std::string> names;
	QVector<Panelo::ConstructionMark> markers;
	for (const KORVINA::Assignment & a : assignments) {
		std::vector<std::string>::const_iterator it = std::find(names.begin(), names.end(), a.m_reference);
		// Inserting may move the list's storage, so the search iterator is replaced by the one
		// insert returns.
		if (it == names.end())
			it = names.insert(names.end(), a.m_reference);
		// Numbers follow first use: assignments to A, B, A get 1, 2, 1.
		const int number = static_cast<int>(it - names.begin()) + 1;
		long long index = 0;
		// The name is already in the list here, so a condition without a place in the drawing
		// still gets its number and description.
		if (!markerIndex(a, helper.m_constructionType, index))
			continue;
		Panelo::ConstructionMark marker;
		marker.m_position = sumOfSteps(steps, 0, index);
		marker.m_pen = pen;
		marker.m_text = QString::number(number);
		markers.append(marker);
	}

	m_viewHelper.reset(new KorReportFrameConstructionView1DHelper(m_korReport, m_textDocument));
	m_viewHelper->setLineMarkers(markers);
	// Only bit 1 is set: layer names are shown, while the dimension chain and side texts are left
	// out.
	m_viewHelper->setViewFlags(2);
	m_viewHelper->addConstructionView(this, device, width, false);

	const KORVINA::Project * project = m_korReport->project();
	for (std::size_t i = 0; i < names.size() && project != nullptr; ++i) {
		const std::vector<KORVINA::ContactCond> & conditions = project->m_conditions.m_contactConditions;
		const auto cc = std::find_if(conditions.begin(), conditions.end(),
									 [&](const KORVINA::ContactCond & c) { return c.m_name == names[i]; });
		// A name without a condition in the project is passed over but keeps its number, so the
		// later descriptions still match the lines.
		if (cc == conditions.end())
			continue;
		// Each helper is allocated on its own, so its address stays the same when the vector grows
		// and items of earlier helpers remain valid.
		m_helpers.emplace_back(new KorReportFrameContactConditionHelper(m_korReport, m_textDocument));
		m_helpers.back()->addContactCondition(*cc, QString::number(i + 1), this, device, width, true);
	}

	Panelo::ReportFrameBase::update(device, width);
}
