#include "LayerTableItemDelegate.h"

#include <cmath>

#include <QComboBox>
#include <QDoubleSpinBox>

bool LayerTableItemDelegate::isValidThickness(double thickness) {
	return std::isfinite(thickness) && thickness > 0 && thickness <= MAX_THICKNESS;
}


int LayerTableItemDelegate::decimals(double thickness) {
	int d = 3;
	while (d < MAX_DECIMALS && std::fabs(QString::number(thickness, 'f', d).toDouble() - thickness) > 1e-12)
		++d;
	return d;
}


QString LayerTableItemDelegate::thicknessText(double thickness) {
	return QString::number(thickness, 'f', decimals(thickness));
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
		QDoubleSpinBox * spinBox = new QDoubleSpinBox(parent);
		spinBox->setAutoFillBackground(true);
		spinBox->setMinimum(MIN_THICKNESS);
		spinBox->setMaximum(MAX_THICKNESS);
		spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
		spinBox->setDecimals(3);
		if (row < m_layers->size()) {
			// an imported layer thinner than can be typed stays as it is until it is changed
			const double thickness = (*m_layers)[row].m_thickness;
			spinBox->setDecimals(decimals(thickness));
			if (thickness > 0 && thickness < MIN_THICKNESS)
				spinBox->setMinimum(thickness);
			spinBox->setValue(thickness);
		}
		return spinBox;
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
		static_cast<QDoubleSpinBox *>(editor)->setValue(layer.m_thickness);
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
		QDoubleSpinBox * spinBox = static_cast<QDoubleSpinBox *>(editor);
		spinBox->interpretText();
		const double thickness = spinBox->value();
		// a thickness out of the rule keeps the layer as it was
		if (!isValidThickness(thickness))
			return;
		layer.m_thickness = thickness;
		// the table shows thicknesses with three decimals
		model->setData(index, thicknessText(layer.m_thickness), Qt::EditRole);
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
