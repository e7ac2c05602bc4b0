#include "LayerTableItemDelegate.h"

#include <cmath>

#include <QComboBox>
#include <QEvent>

#include <KORVINA/PhysicalRange.h>

#include <Panelo/LanguageHandler.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>

#include "NumberCellRefusal.h"

namespace {

/*! Property of the thickness editor holding the text it was opened with. */
const char * const SHOWN_TEXT = "shownText";

/*! True when the editor shows a text other than the one it was opened with. */
bool isTyped(const QWidget * editor) {
	const QLineEdit * edit = qobject_cast<const QLineEdit *>(editor);
	return edit != nullptr && edit->text() != edit->property(SHOWN_TEXT).toString();
}

/*! Shows the thickness in the editor as the table does, remembered as the text it was opened
	with: leaving the cell without typing stores nothing (a thinner imported layer stays as it is). */
void showThickness(Panelo::ValidatingLineEdit * edit, double thickness) {
	const QString shown = LayerTableItemDelegate::thicknessText(thickness);
	edit->setText(shown);
	edit->setProperty(SHOWN_TEXT, shown);
}

/*! True when the thickness written with the decimals reads back as itself, within the rounding
	of a double (relative: a thin layer's digits count as a thick one's). */
bool holdsWith(double thickness, int decimals) {
	return std::fabs(QString::number(thickness, 'f', decimals).toDouble() - thickness)
		<= 1e-9 * std::fabs(thickness);
}

} // namespace

double LayerTableItemDelegate::minimumThickness() {
	return KORVINA::PhysicalRange::minimum(KORVINA::PhysicalRange::CellWidth);
}


bool LayerTableItemDelegate::isValidThickness(double thickness) {
	return std::isfinite(thickness) && thickness >= minimumThickness() && thickness <= MAX_THICKNESS;
}


int LayerTableItemDelegate::decimals(double thickness) {
	int d = 3;
	while (d < MAX_DECIMALS && !holdsWith(thickness, d))
		++d;
	return d;
}


QString LayerTableItemDelegate::thicknessText(double thickness) {
	return QString::number(thickness, 'f', decimals(thickness));
}


QString LayerTableItemDelegate::rule() {
	return tr("A layer is %1 m (the solver's smallest cell) to %2 m thick, typed in m with a decimal point "
		"(for example 0.24).")
		.arg(QString::number(minimumThickness(), 'f', MAX_DECIMALS)).arg(MAX_THICKNESS);
}


QString LayerTableItemDelegate::refusal(const QString & text) {
	const QString number = text.trimmed();
	const QString rule = LayerTableItemDelegate::rule();
	if (number.isEmpty())
		return tr("Not taken: a layer needs a thickness.") + " " + rule;
	bool ok = false;
	const double thickness = Panelo::localeToDouble(Panelo::numberLocale(), number, ok);
	if (!ok)
		return Panelo::noNumberText(tr("Not taken: \"%1\" is no number.").arg(number), number) + " " + rule;
	if (std::isfinite(thickness) && thickness > 0 && thickness < minimumThickness())
		return tr("Not taken: \"%1\" m is %2").arg(number)
			.arg(QString::fromStdString(KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::CellWidth, thickness)))
			+ " " + rule;
	if (!isValidThickness(thickness))
		return tr("Not taken: \"%1\" is out of the layer's range.").arg(number) + " " + rule;
	// the table would show, and the project keep, a rounded thickness
	// the table keeps at most MAX_DECIMALS decimals: a text with more is never rounded behind the
	// user's back, however close it lies to the number those decimals write
	if (QString::number(thickness, 'f', MAX_DECIMALS).toDouble() != thickness)
		return tr("Not taken: \"%1\" has more than %2 decimals.")
			.arg(number).arg(MAX_DECIMALS);
	return QString();
}


LayerTableItemDelegate::LayerTableItemDelegate(const std::vector<KORVINA::MaterialReference> * materials,
											   std::vector<KorWizardSeedLayer> * layers, QObject * parent) :
	QItemDelegate(parent),
	m_materials(materials),
	m_layers(layers)
{
}


QWidget * LayerTableItemDelegate::createEditor(QWidget * parent, const QStyleOptionViewItem & option,
											   const QModelIndex & index) const
{
	const std::size_t row = static_cast<std::size_t>(index.row());
	if (index.column() == 0) {
		Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(parent);
		edit->setAutoFillBackground(true);
		edit->setup(0, MAX_THICKNESS, rule(), false, true);
		// the field's own mark names this cell's reasons (also the decimals and the empty text)
		connect(edit, &QLineEdit::textEdited, edit, [edit]() {
			Panelo::LanguageHandler::setRefusedText(edit, refusal(edit->text()));
		});
		if (row < m_layers->size())
			showThickness(edit, (*m_layers)[row].m_thickness);
		return edit;
	}
	if (index.column() == 1) {
		QComboBox * comboBox = new QComboBox(parent);
		for (const KORVINA::MaterialReference & materialRef : *m_materials)
			comboBox->addItem(QString::fromStdString(materialRef.m_displayName),
							  QString::fromStdString(materialRef.m_filename.str()));
		if (comboBox->count() > 0)
			comboBox->setCurrentIndex(0);
		return comboBox;
	}
	return QItemDelegate::createEditor(parent, option, index);
}


void LayerTableItemDelegate::setEditorData(QWidget * editor, const QModelIndex & index) const {
	const std::size_t row = static_cast<std::size_t>(index.row());
	if (row >= m_layers->size())
		return;
	const KorWizardSeedLayer & layer = (*m_layers)[row];
	if (index.column() == 0) {
		// a typed text is kept: the editor never shows the layer's number over it
		Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
		if (edit != nullptr && !isTyped(edit))
			showThickness(edit, layer.m_thickness);
		return;
	}
	if (index.column() == 1) {
		QComboBox * comboBox = static_cast<QComboBox *>(editor);
		const int found = comboBox->findText(QString::fromStdString(layer.m_materialName),
											 Qt::MatchExactly | Qt::MatchCaseSensitive);
		comboBox->setCurrentIndex(found >= 0 ? found : 0);
		return;
	}
	QItemDelegate::setEditorData(editor, index);
}


void LayerTableItemDelegate::setModelData(QWidget * editor, QAbstractItemModel * model,
										  const QModelIndex & index) const
{
	const std::size_t row = static_cast<std::size_t>(index.row());
	if (row >= m_layers->size())
		return;
	KorWizardSeedLayer & layer = (*m_layers)[row];
	if (index.column() == 0) {
		Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
		// a text left as it was shown is no input: an imported thinner layer stays as it is
		if (edit == nullptr || !isTyped(edit) || !refusal(edit->text()).isEmpty())
			return;
		bool ok = false;
		const double thickness = Panelo::localeToDouble(Panelo::numberLocale(), edit->text().trimmed(), ok);
		if (!ok)
			return;
		layer.m_thickness = thickness;
		// the table shows thicknesses with three decimals, or as many more as the layer needs
		model->setData(index, thicknessText(layer.m_thickness), Qt::EditRole);
		// taken once: the editor now shows the layer's number
		showThickness(edit, layer.m_thickness);
		return;
	}
	if (index.column() == 1) {
		const QString name = static_cast<QComboBox *>(editor)->currentText();
		layer.m_materialName = name.toStdString();
		model->setData(index, name, Qt::EditRole);
		return;
	}
	QItemDelegate::setModelData(editor, model, index);
}


bool LayerTableItemDelegate::eventFilter(QObject * watched, QEvent * event) {
	QLineEdit * edit = qobject_cast<QLineEdit *>(watched);
	if (edit != nullptr && isTyped(edit) && NumberCellRefusal::holdsEvent(edit, event, refusal(edit->text())))
		return true;
	return QItemDelegate::eventFilter(watched, event);
}
