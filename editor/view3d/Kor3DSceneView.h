#ifndef Kor3DSceneViewH
#define Kor3DSceneViewH

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLWindow>
#include <QSurfaceFormat>

#include "Kor3DGroundGrid.h"
#include "Kor3DKeyboardMouseHandler.h"
#include "Kor3DMeshLayer.h"
#include "Kor3DPlacement.h"
#include "Kor3DProgram.h"
#include "X3D_KorvinaGeometrie.h"

class QOpenGLFunctions_3_3_Core;

/*! The OpenGL window of the 3D preview: the construction as eight translucent mesh layers over a
	ground grid, seen by an orbit camera that keys, mouse and wheel turn, pan and zoom.
	Layers: 0 materials, 1 interfaces, 2 initial conditions, 3 contact conditions, 4 field
	conditions, 5 output elements, 6 output sides, 7 output coordinates. Materials and interfaces
	start visible, conditions hidden.
*/
class Kor3DSceneView : public QOpenGLWindow {
	Q_OBJECT
public:
	enum Layer {
		L_Materials, L_Interfaces, L_InitialConditions, L_ContactConditions, L_FieldConditions,
		L_OutputElements, L_OutputSides, L_OutputCoordinates, NUM_L
	};

	Kor3DSceneView();
	~Kor3DSceneView() override;

	/*! The surface format the view asks for: OpenGL 3.3 core with the deprecated functions. */
	static QSurfaceFormat requiredFormat();
	/*! True when a context of the required format, version 3.3 or later, can be made here.
		Ask before a view is shown: a view without its context crashes when it is exposed. */
	static bool openGLAvailable();

	// *** content ***

	/*! Takes over the five definition lists: materials and interfaces visible, all conditions
		hidden; rebuilds the layers and frames the scene. */
	void setSceneData(const std::vector<X3D_KorvinaGeometrie::Box> & materials,
		const std::vector<X3D_KorvinaGeometrie::Plane> & interfaces,
		const std::vector<X3D_KorvinaGeometrie::Box> & initialConditions,
		const std::vector<X3D_KorvinaGeometrie::Box> & fieldConditions,
		const std::vector<X3D_KorvinaGeometrie::Plane> & contactConditions);
	void setMaterialVisible(const std::string & name, bool visible);
	/*! An empty name only rebuilds the interface layer. */
	void setInterfaceVisible(const std::string & name, bool visible);
	void setInitialConditionVisible(const std::string & name, bool visible);
	void setFieldConditionVisible(const std::string & name, bool visible);
	void setContactConditionVisible(const std::string & name, bool visible);
	/*! Shows the geometry of one output on top of the construction. */
	void setOutputPreview(const X3D_KorvinaGeometrie::OutputPreview & preview);
	void clearOutputPreview();

	const Kor3DMeshLayer & layer(Layer l) const { return *m_layers[l]; }

	// *** appearance ***

	/*! The opacity setters clamp to [0.05, 1]. */
	void setMaterialOpacity(float opacity);
	void setInterfaceOpacity(float opacity);
	void setInitialConditionOpacity(float opacity);
	void setFieldConditionOpacity(float opacity);
	void setContactConditionOpacity(float opacity);
	float materialOpacity() const { return m_materialOpacity; }
	float interfaceOpacity() const { return m_interfaceOpacity; }
	float initialConditionOpacity() const { return m_initialConditionOpacity; }
	float fieldConditionOpacity() const { return m_fieldConditionOpacity; }
	float contactConditionOpacity() const { return m_contactConditionOpacity; }

	void setBackgroundColor(const QColor & color);
	void setGridColor(const QColor & color);
	void setAutoFadeMaterials(bool autoFade);
	QColor backgroundColor() const { return m_backgroundColor; }
	QColor gridColor() const { return m_gridColor; }
	bool autoFadeMaterials() const { return m_autoFadeMaterials; }

	/*! The material opacity as drawn: at most 0.12 under an output overlay, at most 0.22 with
		auto-fade while initial or field conditions are shown. */
	float effectiveMaterialOpacity() const;
	/*! The interface opacity as drawn: at most 0.18 under an output overlay. */
	float effectiveInterfaceOpacity() const;
	/*! The fill opacity of a condition layer: never below 0.15. */
	static float conditionFillOpacity(float opacity);

	/*! The frame buffer's picture (after a repaint request when exposed). */
	QImage grabImage();

	// *** camera ***

	/*! Frames all non-empty layers (or the box (-1, -1, -1)..(1, 1, 1)) from the default angles. */
	void resetView();
	/*! The camera on its sphere around the scene centre at the current yaw, pitch and distance. */
	void placeCamera();
	/*! world-to-view = projection · camera · model. */
	void updateViewMatrix();
	/*! Requests a frame while movement keys, a dragging button or wheel steps are pending. */
	void pollInput();
	/*! Applies the recorded input to the camera (once per frame). */
	void applyInput();
	/*! Clamped to [0.99, 0.9999]. */
	void setWheelZoomFactor(double factor);
	double wheelZoomFactor() const { return m_wheelZoomFactor; }

	Kor3DKeyboardMouseHandler & inputHandler() { return m_input; }
	QVector3D sceneCenter() const { return m_sceneCenter; }
	QVector3D panOffset() const { return m_panOffset; }
	float sceneRadius() const { return m_sceneRadius; }
	float cameraDistance() const { return m_cameraDistance; }
	float yaw() const { return m_yaw; }
	float pitch() const { return m_pitch; }
	bool inputReceived() const { return m_inputReceived; }
	QVector3D cameraPosition() const { return m_camera.translation(); }
	const QMatrix4x4 & worldToView() const { return m_worldToView; }

protected:
	/*! Every event in a guard against a crash in GL's libraries when the display goes. */
	bool event(QEvent * event) override;
	void initializeGL() override;
	void resizeGL(int width, int height) override;
	void paintGL() override;

	void keyPressEvent(QKeyEvent * event) override;
	void keyReleaseEvent(QKeyEvent * event) override;
	void mousePressEvent(QMouseEvent * event) override;
	void mouseReleaseEvent(QMouseEvent * event) override;
	void mouseMoveEvent(QMouseEvent * event) override;
	void wheelEvent(QWheelEvent * event) override;

private:
	void rebuildLayer(Layer l);
	/*! Uploads the layers when the window has a context (made current around the upload). */
	void uploadLayers(std::initializer_list<Layer> layers);
	void repaintWhenExposed();
	bool anyOutputShown() const;
	/*! Draws a condition or output layer filled and then outlined, without depth test and writes. */
	void drawOverlay(std::initializer_list<Layer> layers, float fillOpacity);

	std::vector<X3D_KorvinaGeometrie::Box>					m_materials;
	std::vector<X3D_KorvinaGeometrie::Plane>				m_interfaces;
	std::vector<X3D_KorvinaGeometrie::Box>					m_initialConditions;
	std::vector<X3D_KorvinaGeometrie::Box>					m_fieldConditions;
	std::vector<X3D_KorvinaGeometrie::Plane>				m_contactConditions;
	std::set<std::string>									m_hiddenMaterials;
	std::set<std::string>									m_hiddenInterfaces;
	std::set<std::string>									m_hiddenInitialConditions;
	std::set<std::string>									m_hiddenFieldConditions;
	std::set<std::string>									m_hiddenContactConditions;
	std::array<std::unique_ptr<Kor3DMeshLayer>, NUM_L>		m_layers;

	std::vector<Kor3DProgram>								m_programs;
	Kor3DGroundGrid											m_grid;
	QOpenGLFunctions_3_3_Core *								m_gl = nullptr;

	float													m_materialOpacity = 0.45f;
	float													m_interfaceOpacity = 0.8f;
	float													m_initialConditionOpacity = 0.55f;
	float													m_contactConditionOpacity = 0.8f;
	float													m_fieldConditionOpacity = 0.55f;
	QColor													m_backgroundColor = QColor(26, 38, 77);
	QColor													m_gridColor = QColor(128, 128, 179);
	bool													m_autoFadeMaterials = true;

	Kor3DKeyboardMouseHandler								m_input;
	QMatrix4x4												m_projection;
	Kor3DPlacement											m_model;
	Kor3DPlacement											m_camera;
	QMatrix4x4												m_worldToView;
	QVector3D												m_sceneCenter = QVector3D(0, 0, 0);
	QVector3D												m_panOffset = QVector3D(0, 0, 0);
	float													m_sceneRadius = 1.0f;
	float													m_cameraDistance = 3.0f;
	float													m_yaw = -35.0f;
	float													m_pitch = -22.0f;
	double													m_wheelZoomFactor = 0.996;
	bool													m_inputReceived = false;
};

#endif // Kor3DSceneViewH
