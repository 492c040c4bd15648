# Which library may link which. Every library of the program (tests and benchmarks
# aside) has a layer; a library links only libraries of its own layer or below, and
# below the widget layer neither Qt Widgets nor Qt Gui. A library marked "alone" is a
# stand-alone deliverable: it links no other project library but another "alone" one.
# A new library takes the layer of what it holds and gets a line here.
set(TV_LAYER_TABLE
  # 0 Foundations: data root, seam and global state interfaces, workbooks, files, links
  tvcommon:0 tvglobalstate:0 tvelementfile:0 tvethercat:0 tvcommtype:0 tvprogcommon:0
  tvworkbooks:0 tvresources:0
  # 0 Stand-alone deliverables: protocol library (vl408api: its public headers),
  # structured-text compiler, and the shared words (operand text, window kinds, fault
  # levels) that the protocol library reads too
  vl408api:alone vl408core:alone VL408:alone tvcccore:alone tvcc:alone tvvocabulary:alone
  # 1 Data: data center, project, controller model object
  datahub:1 tvprojectcenter:1 tvrzplc:1
  # 2 Language: instruction catalogue, elements, checks
  tvinstruction:2
  # 3 Program logic: grids, conversion, machine code, simulator, communication
  tvladder:3 tvconversion:3 tvmachinecode:3 tvsimulator:3 tvcommthread:3 tvcommunication:3
  tvmcdecoder:3 tvplcrequests:3 tvplcjobs:3 tvcommsetup:3 tvsfc:3 tvcodearea:3 tvfbbody:3 tvcam:3
  tvmonitor:3
  # 4 Widgets: dialogs, EtherCAT forms, editors, docks, the seam's real dialogs
  tvuibase:4 tvuidialogs:4 tvecatui:4 tvworkspacedocks:4 tvinsdialogs:4 tvmenudialogs:4
  tvladdereditor:4 tvileditor:4 tvsymboltable:4 tvsfceditor:4 tvcodeareaeditor:4 tvsfcstepladder:4
  tvfbeditor:4 tvmonitoreditor:4 tvcrossref:4 tvmotion:4 tvtraceeditor:4
  # 5 Application: application object, main window, menus, MDI area
  tvappcore:5 tvmiddletableview:5 tvprogramwnd:5 tvsymbolwnd:5 tvshell:5 tvsfcwnd:5
  tvfinddialogs:5 tvmonitorwnd:5 tvcrosswnd:5 tvfbwnd:5
  tvbatchmonitorwnd:5
  # 6 Programs
  tolvex:6 modext:6 modboard:6 modaxis:6 tvmodulewindows:6
  # The data block: its rows without widgets, and its window
  tvdatablock:4 tvdatablockwnd:5
  # The CAM editor: its widgets, and its window
  tvcamui:4 tvcamwnd:5
  # The module configuration libraries' helpers: XML descriptions, controller frames
  xmlutils:0 linkrun:0
  # The shared precompiled header's owner (Qt Core only)
  tvpch:0
)
set(TV_WIDGETS_LAYER 4)
set(TV_WIDGETS_LIBRARIES Qt5::Widgets Qt5::Gui Qt5::PrintSupport Qt5::OpenGL qwt qwt-qt5 Qwt::Qwt)
