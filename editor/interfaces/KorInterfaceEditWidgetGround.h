#ifndef KorInterfaceEditWidgetGroundH
#define KorInterfaceEditWidgetGroundH

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetGround;
}

/*! The ground page of the interface editor: a preset list of the standard ground climate models,
	the description of the selected model and one editor page per model family. The page writes
	the interface type, the ambient side and the model selector, then lets the shown editor
	store its inputs. */
class KorInterfaceEditWidgetGround : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetGround(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetGround() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

private slots:
	void on_comboBoxGroundPresets_currentIndexChanged(int index);

private:
	/*! The selected model (item data of the current preset). */
	int selectedPreset() const;
	/*! The editor on the current page of the stack (null for none). */
	KorInterfaceEditWidgetBase * currentEditor() const;

	Ui::KorInterfaceEditWidgetGround *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *			m_interface = nullptr;
};

#endif // KorInterfaceEditWidgetGroundH
