#ifndef PLANO_ItemVisibilityWidgetH
#define PLANO_ItemVisibilityWidgetH

#include <QWidget>

#include <PLANO/ObjectVisibilities.h>

class QCheckBox;
class QGroupBox;
class QVBoxLayout;

namespace PLANO {

/*! Six tri-state check boxes that set the visibility states of the sketch's object kinds. */
class ItemVisibilityWidget : public QWidget {
	Q_OBJECT
public:
	explicit ItemVisibilityWidget(QWidget * parent = nullptr);
	~ItemVisibilityWidget() override;

	/*! Checked 0, partially checked 1, unchecked 2. */
	ObjectVisibilities visibilities() const;
	/*! 0 checks, 1 partially checks, everything else unchecks a box. Signals are not blocked:
		every box that changes emits valueChanged(). */
	void setVisibilities(const ObjectVisibilities & visibilities);

signals:
	void valueChanged(PLANO::ObjectVisibilities visibilities);

private slots:
	void onValueChanged();

private:
	/*! The form's widgets. */
	struct Form {
		QVBoxLayout *	verticalLayout;
		QGroupBox *		groupBoxVisibility;
		QVBoxLayout *	verticalLayout_2;
		QCheckBox *		checkBoxMaterials;
		QCheckBox *		checkBoxContact;
		QCheckBox *		checkBoxOutputs;
		QCheckBox *		checkBoxInterfaces;
		QCheckBox *		checkBoxSources;
		QCheckBox *		checkBoxInitials;
	};
	Form *	m_ui;
};

} // namespace PLANO

#endif // PLANO_ItemVisibilityWidgetH
