/*
 * Lays captioned fields out in one line or two, depending on the width the widget gets. The field
 * list is what counts: adding a field, or a resize that crosses the limit, empties both line
 * layouts and refills them from the list. Widths are summed from the widgets' own hints, not taken
 * from the layouts, so the limit does not depend on the current arrangement.
 */
#include "KorStatusRow.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QResizeEvent>

namespace {

const int SPACING = 6;

} // namespace


KorStatusRow::KorStatusRow(QWidget * parent) :
	QWidget(parent)
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(0, 0, 0, 0);
	layout->setSpacing(2);
	for (QHBoxLayout *& line : m_lines) {
		line = new QHBoxLayout;
		line->setSpacing(SPACING);
		layout->addLayout(line);
	}
	setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}


void KorStatusRow::addField(QWidget * caption, QWidget * field, int stretch) {
	caption->setParent(this);
	field->setParent(this);
	m_fields.push_back(Field{ caption, field, stretch });
	arrange(m_twoLines);
}


int KorStatusRow::lineWidth(std::size_t from, std::size_t to, bool minimum) const {
	int width = 0;
	for (std::size_t i = from; i < to; ++i) {
		const Field & f = m_fields[i];
		const QSize caption = f.m_caption->sizeHint();
		const QSize field = minimum ? f.m_field->minimumSizeHint().expandedTo(f.m_field->minimumSize())
			: f.m_field->sizeHint();
		width += caption.width() + field.width();
	}
	// Three fields are 6 widgets with 5 gaps, so 30 pixels of spacing; the maximum keeps an empty
	// range at 0 instead of -6.
	const int items = 2 * static_cast<int>(to - from);
	return width + std::max(0, items - 1) * SPACING;
}


QSize KorStatusRow::sizeHint() const {
	return QSize(lineWidth(0, m_fields.size(), false), layout()->sizeHint().height());
}


QSize KorStatusRow::minimumSizeHint() const {
	// the wider half of two lines
	const std::size_t half = (m_fields.size() + 1) / 2;
	const int width = std::max(lineWidth(0, half, true), lineWidth(half, m_fields.size(), true));
	return QSize(width, layout()->minimumSize().height());
}


void KorStatusRow::resizeEvent(QResizeEvent * event) {
	QWidget::resizeEvent(event);
	const bool twoLines = event->size().width() < lineWidth(0, m_fields.size(), true);
	if (twoLines != m_twoLines)
		arrange(twoLines);
}


void KorStatusRow::arrange(bool twoLines) {
	m_twoLines = twoLines;
	for (QHBoxLayout * line : m_lines)
		while (QLayoutItem * item = line->takeAt(0))
			delete item;
	// Rounded up, so 5 fields split into 3 and 2. minimumSizeHint() splits the same way and has to
	// change together with this line.
	const std::size_t perLine = twoLines ? (m_fields.size() + 1) / 2 : m_fields.size();
	for (std::size_t i = 0; i < m_fields.size(); ++i) {
		QHBoxLayout * line = m_lines[i < perLine ? 0 : 1];
		line->addWidget(m_fields[i].m_caption);
		line->addWidget(m_fields[i].m_field, m_fields[i].m_stretch);
	}
	// a shorter second line keeps its fields at the left
	if (twoLines)
		m_lines[1]->addStretch(1);
	updateGeometry();
}
