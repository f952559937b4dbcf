<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AreaChartWidget</name>
    <message>
        <source>AreaChartWidget</source>
        <translation>Area chart</translation>
    </message>
</context>
<context>
    <name>AudioDiagramWidget</name>
    <message>
        <source>AudioDiagramWidget</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>TimeSpectrumName</source>
        <translation>Time domain</translation>
    </message>
    <message>
        <source>FFTSpectrumName</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>NoPatternDataMsg</source>
        <translation>This picture carries no partial-discharge pattern data.</translation>
    </message>
    <message>
        <source>PRPDSpectrumName</source>
        <translation>PRPD</translation>
    </message>
    <message>
        <source>SampleValueAxisName</source>
        <translation>Sample value (16-bit)</translation>
    </message>
    <message>
        <source>LevelDbAxisName</source>
        <translation>Level (dB)</translation>
    </message>
    <message>
        <source>RelativeAmplitudeAxisName</source>
        <translation>Relative amplitude</translation>
    </message>
</context>
<context>
    <name>AudioImageCreator</name>
    <message>
        <source>Max_MAIN_MAX_HT</source>
        <translation>Max </translation>
    </message>
    <message>
        <source>PressureName</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>PowerFrequencyName</source>
        <translation>Power frequency</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
</context>
<context>
    <name>BaseChart</name>
    <message>
        <source>BaseChart</source>
        <translation>Chart</translation>
    </message>
</context>
<context>
    <name>BaseEmptyView</name>
    <message>
        <source>BaseEmptyView</source>
        <translation>No content</translation>
    </message>
</context>
<context>
    <name>DialogUnit</name>
    <message>
        <source>DialogUnit</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>TemperatureMeasurementUnit</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Distance unit</translation>
    </message>
</context>
<context>
    <name>EditorMainFrameClass</name>
    <message>
        <source>EditorMainFrame</source>
        <translation>Keldra</translation>
    </message>
</context>
<context>
    <name>ElideLabelBasedLabel</name>
    <message>
        <source>ElideLabelBasedLabel</source>
        <translation>Label</translation>
    </message>
</context>
<context>
    <name>ExportReportWidget</name>
    <message>
        <source>ExportReportWidget</source>
        <translation>Report editor</translation>
    </message>
    <message>
        <source>NoPageAuFSwezyod</source>
        <translation>No pages yet</translation>
    </message>
    <message>
        <source>ANewPageVmvaKlxPBK</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>Pic</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>TheNumberOfPagesReacdKgLnecV</source>
        <translation>Page limit reached</translation>
    </message>
    <message>
        <source>ContentPageLimitIsPlxYiUWCST</source>
        <translation>A report holds at most %1 content pages.</translation>
    </message>
    <message>
        <source>AreYouSureYouWantToDCGmTBKTB</source>
        <translation>Delete the selected pages?</translation>
    </message>
    <message>
        <source>DeletedPageDataCannoTkfVBGlJ</source>
        <translation>Deleted pages cannot be restored.</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>UnsavedDataWillBeLosvfxLfsck</source>
        <translation>Unsaved changes will be lost.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>InvalidFormatKVIDANEx</source>
        <translation>Invalid format</translation>
    </message>
    <message>
        <source>FileFormatNotSupported</source>
        <translation>Only ODT and PDF documents can be exported.</translation>
    </message>
    <message>
        <source>ExportingFailed</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ExportSuccessful</source>
        <translation>The report was exported.</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>GenerateTheDocumentBtpqqgKTQw</source>
        <translation>Generating the document</translation>
    </message>
    <message>
        <source>ReportCannotBeWritten</source>
        <translation>The report cannot be written: %1</translation>
    </message>
</context>
<context>
    <name>FFTChartWidget</name>
    <message>
        <source>FFTChartWidget</source>
        <translation>Spectrum</translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>DearUserstbxzVCnShbAVtNDf</source>
        <translation>Dear user,</translation>
    </message>
    <message>
        <source>ImSorryForTheTroubleORMEhkpw</source>
        <translation>We are sorry for the trouble. Tell us what happened and we will answer as soon as we can.</translation>
    </message>
    <message>
        <source>FeedbackChannelsBaiBzkeZEHJE</source>
        <translation>Feedback channels</translation>
    </message>
</context>
<context>
    <name>GasLossCalcDialog</name>
    <message>
        <source>GasLossCalcDialog</source>
        <translation>Loss calculation</translation>
    </message>
    <message>
        <source>The currency TypeName</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>unit-priceName</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Injection exceeds raMsg</source>
        <translation>The value is out of range.</translation>
    </message>
    <message>
        <source>Calculatory periodName</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LineChartWidget</name>
    <message>
        <source>LineChartWidget</source>
        <translation>Line chart</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioCenterPictureWidget</name>
    <message>
        <source>AudioCenterPictureWidget</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioFileListView</name>
    <message>
        <source>The operation will move picture from listMsg</source>
        <translation>This removes the picture from the list. The file on disk is kept. Continue?</translation>
    </message>
    <message>
        <source>The picture has unsaved edits removeMsg</source>
        <translation>This picture has edits that have not been saved. Remove it from the list and discard them?</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioFileListViewDelegate</name>
    <message>
        <source>DeleteButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>FileMissingName</source>
        <translation>File missing</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioMainWindow</name>
    <message>
        <source>AudioMainWindow</source>
        <translation>Acoustic imaging analysis</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>NoMateriallWNYhAPOPR</source>
        <translation>No picture</translation>
    </message>
    <message>
        <source>Please import the maMsg</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>BatchExportOfRepoButton</source>
        <translation>Export reports in batch</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>batchSaveButton</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>SaveBatchAsButton</source>
        <translation>Save all as</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ReportButton</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>SaveFailed</source>
        <translation>Saving failed.</translation>
    </message>
    <message>
        <source>SaveThePictureAsOnVyMtEt</source>
        <translation>Save picture as</translation>
    </message>
    <message>
        <source>Images (*.jpeg)</source>
        <translation>Images (*.jpeg)</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>The picture has been saved.</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Please select the saMsg</source>
        <translation>Please select the folder to save into</translation>
    </message>
    <message>
        <source>ImagesSavedSuccMsg</source>
        <translation>Pictures saved: %1; not saved: %2.</translation>
    </message>
    <message>
        <source>BatchSaveSuccessMsg</source>
        <translation>Pictures saved: %1.</translation>
    </message>
    <message>
        <source>BatchSaveSkippedMsg</source>
        <translation>Skipped because the name was taken: %1.</translation>
    </message>
    <message>
        <source>BatchSavingText</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>BatchSaveCancelledMsg</source>
        <translation>Saving stopped: %1 pictures were saved, each whole; the others were left as they were.</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioPubicFunc</name>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>LowName</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>MiddleName</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>HighName</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioRangeSlider</name>
    <message>
        <source>Voice-to-speech rangName</source>
        <translation>Sound level range</translation>
    </message>
</context>
<context>
    <name>Orlune::BatchReportTexts</name>
    <message>
        <source>Compressed Gas Leak Name</source>
        <translation>Gas leak report</translation>
    </message>
    <message>
        <source>The Local Lighting RName</source>
        <translation>Partial discharge report</translation>
    </message>
    <message>
        <source>The name of the repoName</source>
        <translation>Report name</translation>
    </message>
    <message>
        <source>Date of reportName</source>
        <translation>Report date</translation>
    </message>
    <message>
        <source>The name of the compName</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Web site of the compName</source>
        <translation>Company web site</translation>
    </message>
    <message>
        <source>CheckerName23</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Phone numberName</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>The disclaimerName</source>
        <translation>Disclaimer</translation>
    </message>
    <message>
        <source>The amount of gas leMsg</source>
        <translation>The amount of gas leakage in this report is an estimate from the acoustic measurement and is given for reference only.</translation>
    </message>
    <message>
        <source>The statistical pictMsg</source>
        <translation>Gathering the pictures&apos; data...</translation>
    </message>
    <message>
        <source>StatisticsName</source>
        <translation>Statistics</translation>
    </message>
</context>
<context>
    <name>Orlune::ContentPageEntryItem</name>
    <message>
        <source>ThereIsNoHeatcOvjWepmcj</source>
        <translation>No picture</translation>
    </message>
</context>
<context>
    <name>Orlune::CustomCellPropertyModel</name>
    <message>
        <source>TemperatureMeasuremedPYAyjtL</source>
        <translation>Measurement parameters</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>ReflectingTheTemperature</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperature</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>ExternalOpticalParaName</source>
        <translation>External optics</translation>
    </message>
    <message>
        <source>ExternalOpticalTransmittance</source>
        <translation>External optics transmittance</translation>
    </message>
    <message>
        <source>ExternalOpticsWindowCorrection</source>
        <translation>External window correction</translation>
    </message>
    <message>
        <source>geographicPositionName</source>
        <translation>Geographic position</translation>
    </message>
    <message>
        <source>GLJTQLFY</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>ThermalInformationName</source>
        <translation>Instrument information</translation>
    </message>
    <message>
        <source>InstrumentModelgIjAkWrhgo</source>
        <translation>Instrument model</translation>
    </message>
    <message>
        <source>InstrumentSerialNumbhFPKCCjK</source>
        <translation>Instrument serial number</translation>
    </message>
    <message>
        <source>MagnificationOfLensName</source>
        <translation>Lens magnification</translation>
    </message>
</context>
<context>
    <name>Orlune::DialogUnit</name>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CIquFpdCl</source>
        <translation>Celsius (°C)</translation>
    </message>
    <message>
        <source>KelvinKIVkWAcJKgFbyePT</source>
        <translation>Kelvin (K)</translation>
    </message>
    <message>
        <source>DegreesFahrenheitlIhrczCprZa</source>
        <translation>Fahrenheit (°F)</translation>
    </message>
    <message>
        <source>meterName</source>
        <translation>Metre (m)</translation>
    </message>
    <message>
        <source>feetName</source>
        <translation>Foot (ft)</translation>
    </message>
    <message>
        <source>M</source>
        <translation>Metre</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Foot</translation>
    </message>
</context>
<context>
    <name>Orlune::EditorMainFrame</name>
    <message>
        <source>OptionsMenu</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>TextbooksButton</source>
        <translation>Text annotation templates</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>QBZjHyJHmsJHnsBnOr</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Audio Analysis</source>
        <translation>Acoustic analysis</translation>
    </message>
    <message>
        <source>ReducingDownKvRPWLQYQz</source>
        <translation>Restore down</translation>
    </message>
    <message>
        <source>No user manual found.</source>
        <translation>No user manual found.</translation>
    </message>
    <message>
        <source>ReportEditorTab</source>
        <translation>Report editor</translation>
    </message>
    <message>
        <source>No program opens web links manualMsg</source>
        <translation>No program is set up to open web links. The user manual is at %1</translation>
    </message>
    <message>
        <source>No program opens web links contactMsg</source>
        <translation>No program is set up to open web links. The contact page is at %1</translation>
    </message>
</context>
<context>
    <name>Orlune::FeedbackDialog</name>
    <message>
        <source>FeedbackhiicnNpIpOiwscvV</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ScanleewlmQNam</source>
        <translation>Scan the code to reach our feedback channel.</translation>
    </message>
</context>
<context>
    <name>Orlune::GasLossCalcDialog</name>
    <message>
        <source>Calculate for loss oName</source>
        <translation>Loss calculation</translation>
    </message>
</context>
<context>
    <name>Orlune::PelluciditySliderWidget</name>
    <message>
        <source>pelluciditySliderWidget</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Transparency in ClouName</source>
        <translation>Cloud opacity</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportEditorToolBar</name>
    <message>
        <source>TemplateUnreadable</source>
        <translation>The template %1 cannot be read; no page was added.</translation>
    </message>
    <message>
        <source>NewPage</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>CoverPage</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>SummaryPage</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>AppendixPage</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>PageFromTemplate</source>
        <translation>Add from template</translation>
    </message>
    <message>
        <source>AlignLeft</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>AlignCenter</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>AlignRight</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>DeletePage</source>
        <translation>Delete page</translation>
    </message>
    <message>
        <source>ExportReport</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>ReportTitle</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>AddText</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>Orlune::SettingDialog</name>
    <message>
        <source>SettingDialog</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>PreferenceName</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>CannedGasParameterName</source>
        <translation>Gas price</translation>
    </message>
    <message>
        <source>CompressedAirParamName</source>
        <translation>Compressed air</translation>
    </message>
    <message>
        <source>SpillLevelsName</source>
        <translation>Leak levels</translation>
    </message>
    <message>
        <source>VersionInformation</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>Orlune::TServer</name>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>ErrorAWHJRPNI</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>ThisWeek</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>StartTime</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>EndTime</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>CurrentTimeInvalidbeymBcDyFi</source>
        <translation>The current time is not valid.</translation>
    </message>
    <message>
        <source>EndTimeShallNotBeEarEUqSOeEc</source>
        <translation>The end time shall not be earlier than the start time.</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>Orlune::TabWindow</name>
    <message>
        <source>NewMaterialSetQaqrkuOqbv</source>
        <translation>New picture set</translation>
    </message>
    <message>
        <source>TheImportMaterialAWcDQomDmM</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>ImportIntoTheLibraryLfUiKRwN</source>
        <translation>Import into the library</translation>
    </message>
    <message>
        <source>ImportIntoTheFodderYpAmKvuqTD</source>
        <translation>Import into the picture set</translation>
    </message>
    <message>
        <source>AddToWorkingSetxccLHpjPUw</source>
        <translation>Add to working set</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>CutAllFootageBRkRzyWjjN</source>
        <translation>Cut all pictures</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>CopyAllMaterialsVBzIpSUaWT</source>
        <translation>Copy all pictures</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>CopyPathfVZQSYINZW</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>OpenYourFolderEuFKvUoBf</source>
        <translation>Open containing folder</translation>
    </message>
    <message>
        <source>AnalysisOfTheyOFPbTHG</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>AnalyzeAllTheMateriargNdTLo</source>
        <translation>Analyse all pictures</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveThePictureAsOnVyMtEt</source>
        <translation>Save picture as</translation>
    </message>
    <message>
        <source>ExportPicture</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>DerivedTemperatureMaCVqxhyJt</source>
        <translation>Export measurement data</translation>
    </message>
    <message>
        <source>SaveAllDuMUUTgiDL</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>DeleteTheMaterial</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>DeleteAllMaterialsGtZYHuvJdQ</source>
        <translation>Remove all pictures</translation>
    </message>
    <message>
        <source>DeleteFootageCompletJPCIdwTW</source>
        <translation>Delete picture permanently</translation>
    </message>
    <message>
        <source>DeletedMaterialSetXnWAeVyIEI</source>
        <translation>Delete picture set</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>AllClosedzAZGHgAFIe</source>
        <translation>Close all</translation>
    </message>
    <message>
        <source>FZFlDpuzyxCKkqWJdK</source>
        <translation>Close others</translation>
    </message>
    <message>
        <source>ResetTag</source>
        <translation>Reset tags</translation>
    </message>
    <message>
        <source>QuitClient</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>RBxVoafXsFOEAhaIFT</source>
        <translation>Add measurement</translation>
    </message>
    <message>
        <source>PtgKWJYczWLecpXHRj</source>
        <translation>Edit measurement</translation>
    </message>
    <message>
        <source>DeleteRulesyooPclxJDZ</source>
        <translation>Delete measurement</translation>
    </message>
    <message>
        <source>ClearRulesDeQkUYcvYe</source>
        <translation>Clear measurements</translation>
    </message>
    <message>
        <source>EditTheColorOfTheTemOHkOBWYd</source>
        <translation>Edit measurement colour</translation>
    </message>
    <message>
        <source>GlobalRulePropertynTHuhGzCoq</source>
        <translation>Global measurement properties</translation>
    </message>
    <message>
        <source>DYhmjMhVaIilsJMOG</source>
        <translation>Measurement properties</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeFDbuAHK</source>
        <translation>Measurement difference</translation>
    </message>
    <message>
        <source>TemperatureMeasuremefvffvjoS</source>
        <translation>Add measurement difference</translation>
    </message>
    <message>
        <source>DeletingTemperatureDRklrqWmc</source>
        <translation>Delete measurement difference</translation>
    </message>
    <message>
        <source>EditTemperatureDiffexRwShZCE</source>
        <translation>Edit measurement difference</translation>
    </message>
    <message>
        <source>PseudoColorPatternTUnVmwsHhg</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>temperature rangeName</source>
        <translation>Level range</translation>
    </message>
    <message>
        <source>ImageAreaEnhancement</source>
        <translation>Image area enhancement</translation>
    </message>
    <message>
        <source>DisplayMode</source>
        <translation>Display mode</translation>
    </message>
    <message>
        <source>ImagingAlgorithmwfZOGqXhQX</source>
        <translation>Imaging algorithm</translation>
    </message>
    <message>
        <source>SeniorEditornOlyJLpXlj</source>
        <translation>Advanced editing</translation>
    </message>
    <message>
        <source>ApplyImageSettingsName</source>
        <translation>Apply picture settings</translation>
    </message>
    <message>
        <source>ReversePseudoColorButton</source>
        <translation>Reverse palette</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>RestoreTheDefaultLayoJREpPhi</source>
        <translation>Restore the default layout</translation>
    </message>
    <message>
        <source>ExpandAllYblGISYDxa</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>FoldAllhQBjnUhbYo</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Calculate for loss oName</source>
        <translation>Loss calculation</translation>
    </message>
    <message>
        <source>Contact usName</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>UserFeedback</source>
        <translation>User feedback</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>UserManual</source>
        <translation>User manual</translation>
    </message>
</context>
<context>
    <name>Orlune::TopToolWidget</name>
    <message>
        <source>BlueRedName</source>
        <translation>Blue-red</translation>
    </message>
    <message>
        <source>Black and whiteName</source>
        <translation>Black-white</translation>
    </message>
    <message>
        <source>White and blackName</source>
        <translation>White-black</translation>
    </message>
    <message>
        <source>TheColoursOfTheRainbow</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>IronOxideRed</source>
        <translation>Iron red</translation>
    </message>
    <message>
        <source>Black and redName</source>
        <translation>Black-red</translation>
    </message>
    <message>
        <source>TheFusion</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>TheRain</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>TopToolWidget</source>
        <translation>Tool bar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Greyscale Image</source>
        <translation>Greyscale</translation>
    </message>
    <message>
        <source>*%1</source>
        <translation>Acoustic pictures (*%1)</translation>
    </message>
    <message>
        <source>Do you repeat the enMsg</source>
        <translation>Importing again replaces the pictures in the list. Continue?</translation>
    </message>
    <message>
        <source>SelectUploadMaterial</source>
        <translation>Choose acoustic pictures</translation>
    </message>
    <message>
        <source>The number of files Msg</source>
        <translation>At most %1 files can be imported at once; %2 were chosen.</translation>
    </message>
    <message>
        <source>BeAddedNMaterials</source>
        <translation>Pictures imported: %1.</translation>
    </message>
    <message>
        <source>NoExistAudioPicturesPleaseChoose</source>
        <translation>None of the chosen files is an acoustic picture. Please choose acoustic pictures.</translation>
    </message>
    <message>
        <source>ImportingFailed</source>
        <translation>Import failed.</translation>
    </message>
    <message>
        <source>TheFilePathIsTooLong</source>
        <translation>The file path is too long.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Importing...</translation>
    </message>
    <message>
        <source>Pictures with unsaved edits reimportMsg</source>
        <translation>Pictures with edits that have not been saved: %1. Importing again replaces every picture in the list and discards them. Continue?</translation>
    </message>
</context>
<context>
    <name>PRPDChartWidget</name>
    <message>
        <source>PRPDChartWidget</source>
        <translation>PRPD</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>NoiseName</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>Spire firingName</source>
        <translation>Corona discharge</translation>
    </message>
    <message>
        <source>Technology firingName</source>
        <translation>Particle discharge</translation>
    </message>
    <message>
        <source>Exploring along the Name</source>
        <translation>Surface discharge</translation>
    </message>
    <message>
        <source>Floating dischargeName</source>
        <translation>Floating discharge</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>AutomaticBand-LowName</source>
        <translation>Auto (low band)</translation>
    </message>
    <message>
        <source>AutomaticBand-MidName</source>
        <translation>Auto (middle band)</translation>
    </message>
    <message>
        <source>AutomaticBand-HighName</source>
        <translation>Auto (high band)</translation>
    </message>
    <message>
        <source>NormalName</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>APotentialProblemName</source>
        <translation>Potential problem</translation>
    </message>
    <message>
        <source>RepairIsNeededForName</source>
        <translation>Repair needed</translation>
    </message>
    <message>
        <source>ToBeReviewedName</source>
        <translation>Review at next scan</translation>
    </message>
    <message>
        <source>RescueImmediatelyName</source>
        <translation>Repair immediately</translation>
    </message>
    <message>
        <source>RepairgradeName</source>
        <translation>Repair grade</translation>
    </message>
    <message>
        <source>xYyCxaTr</source>
        <translation>K</translation>
    </message>
    <message>
        <source>DegreeF</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>DegreeC</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>clientName</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>TheDateOf</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>scrutineerName</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>URLName</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>phoneName</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>mobilePhoneName</source>
        <translation>Mobile phone</translation>
    </message>
</context>
<context>
    <name>ScatterChartWidget</name>
    <message>
        <source>ScatterChartWidget</source>
        <translation>Scatter chart</translation>
    </message>
</context>
<context>
    <name>TextAnnotationTempWidget</name>
    <message>
        <source>TextAnnotationTempWidget</source>
        <translation>Text annotation templates</translation>
    </message>
</context>
<context>
    <name>TimeChartWidget</name>
    <message>
        <source>TimeChartWidget</source>
        <translation>Time domain</translation>
    </message>
</context>
<context>
    <name>appinstaller::InstallProcessMgr</name>
    <message>
        <source>WritingTheRegistryQAbhbSHtLc</source>
        <translation>Preparing the installation...</translation>
    </message>
    <message>
        <source>WriteRegistryCompletyybNhJYd</source>
        <translation>Preparation complete</translation>
    </message>
    <message>
        <source>InstallingComponentsqpVUotjv</source>
        <translation>Installing components...</translation>
    </message>
    <message>
        <source>CreateAMenulzLNyDH</source>
        <translation>Creating the menu entry...</translation>
    </message>
    <message>
        <source>End</source>
        <translation> done</translation>
    </message>
    <message>
        <source>InTheUpgrade096N7IFH</source>
        <translation>Upgrading...</translation>
    </message>
    <message>
        <source>TheFileIsOccupiedPlewzRQHCXc</source>
        <translation>A package file cannot be read. Please close any program that uses it and try again.</translation>
    </message>
    <message>
        <source>UnsafeArchiveEntry</source>
        <translation>The package is damaged: the entry "%1" would be written outside the install folder. Nothing was installed.</translation>
    </message>
    <message>
        <source>TheArchiveIsTooLarge</source>
        <translation>The package is damaged: its archives unpack to more data than allowed. Nothing was installed.</translation>
    </message>
    <message>
        <source>CannotWriteTheInstallFolder</source>
        <translation>Cannot write into the install folder %1: %2. Nothing was installed.</translation>
    </message>
    <message>
        <source>TheInstallFolderIsNotAllowed</source>
        <translation>The folder %1 cannot be used for the installation: %2. Please choose another folder.</translation>
    </message>
    <message>
        <source>TheInstallFolderIsNotEmpty</source>
        <translation>The folder %1 already holds other files. Please choose an empty or new folder.</translation>
    </message>
    <message>
        <source>TheInstalledFolderCannotBeVerified</source>
        <translation>The installed copy in "%1" cannot be verified as this product's installation, so nothing was changed.</translation>
    </message>
    <message>
        <source>CannotCreateTheMenuEntry</source>
        <translation>Cannot create the menu entry. Nothing was installed.</translation>
    </message>
    <message>
        <source>CannotWriteTheUninstallEntry</source>
        <translation>Cannot record the installation for later maintenance. Nothing was changed.</translation>
    </message>
    <message>
        <source>CannotRemoveTheInstallFolder</source>
        <translation>Some files of the installation in %1 cannot be removed.</translation>
    </message>
    <message>
        <source>BeganToUnloadWkJrSaJaAq</source>
        <translation>Uninstalling...</translation>
    </message>
    <message>
        <source>DeleteShortcutULXVgdVTs</source>
        <translation>Removing shortcuts...</translation>
    </message>
    <message>
        <source>ClearTheRegistryeuyqTkYHjj</source>
        <translation>Removing the installation record...</translation>
    </message>
    <message>
        <source>Uninstalled</source>
        <translation>Uninstalled</translation>
    </message>
    <message>
        <source>KiIaaZXWuBiJzUbsxS</source>
        <translation>User data cannot be removed. Please close the program and any file it uses, then try again.</translation>
    </message>
    <message>
        <source>ThePackageIsIncomplete</source>
        <translation>The installation package is incomplete: %1 is missing. Please run the installer from the complete package.</translation>
    </message>
    <message>
        <source>SomethingIsInTheWay</source>
        <translation>%1 is in the way: it is a link, a file or a folder of another user. Remove it or choose another folder. Nothing was installed.</translation>
    </message>
    <message>
        <source>DuplicateArchiveEntry</source>
        <translation>The package is damaged: the entry &quot;%1&quot; appears twice. Nothing was installed.</translation>
    </message>
    <message>
        <source>NotEnoughDiskSpace</source>
        <translation>Not enough free space: the package unpacks to %1 MB, but the disk of the install folder has %2 MB free. Nothing was installed.</translation>
    </message>
    <message>
        <source>ThePackageFileIsDamaged</source>
        <translation>The package file %1 is damaged or incomplete. Nothing was installed. Please get the package again.</translation>
    </message>
    <message>
        <source>TheMenuEntryCannotBeRemoved</source>
        <translation>The applications-menu entry cannot be removed. Please close any program that uses it and try again.</translation>
    </message>
    <message>
        <source>ThePackageDescriptionIsUnusable</source>
        <translation>the package does not describe a valid program</translation>
    </message>
    <message>
        <source>InstallFolderIsNotAbsolute</source>
        <translation>it is not a complete path</translation>
    </message>
    <message>
        <source>InstallFolderIsTopLevel</source>
        <translation>it is the root folder or a folder directly inside it</translation>
    </message>
    <message>
        <source>InstallFolderIsSystemFolder</source>
        <translation>it is a system folder</translation>
    </message>
    <message>
        <source>InstallFolderHoldsUserFolders</source>
        <translation>it holds the folders of users, their desktop or their menu</translation>
    </message>
    <message>
        <source>InstallFolderIsLink</source>
        <translation>it is a link to another folder</translation>
    </message>
</context>
<context>
    <name>appinstaller::CompletedPage</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
    <message>
        <source>TheInstallationIsComntpKEzGx</source>
        <translation>The installation is complete</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>CreateAClientsideDesVsbrQlaK</source>
        <translation>Create a desktop shortcut</translation>
    </message>
    <message>
        <source>Uninstalled</source>
        <translation>Uninstalled</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Upgraded</source>
        <translation>The upgrade is complete</translation>
    </message>
    <message>
        <source>StartItFromTheMenuAsYourself</source>
        <translation>%1 is installed for every user. Start it from the applications menu as yourself, not as root.</translation>
    </message>
    <message>
        <source>TheRepairIsComplete</source>
        <translation>The repair is complete</translation>
    </message>
</context>
<context>
    <name>appinstaller::InstallingPage</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
</context>
<context>
    <name>appinstaller::LisencePage</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
    <message>
        <source>LicenseAgreement</source>
        <translation>Licence agreement</translation>
    </message>
    <message>
        <source>PleaseReadTheLicensejfbvFSTn</source>
        <translation>Please read the licence agreement carefully.</translation>
    </message>
    <message>
        <source>IAcceptTheTermsOfThewLDqtZaN</source>
        <translation>I accept the terms of the licence agreement</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>appinstaller::MainWindow</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>ErrorAWHJRPNI</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>ThePackageDescriptionIsInvalid</source>
        <translation>This installation package is damaged: its description AppConfig.xml is missing or incomplete.</translation>
    </message>
    <message>
        <source>TheClientIsRunningPrnptTrdtT</source>
        <translation>The program is running. Please close it and start the installer again.</translation>
    </message>
    <message>
        <source>ThisSoftwareIsNotCurmXqDCfI</source>
        <translation>This package can only update an installed copy, and none is installed.</translation>
    </message>
    <message>
        <source>TheCurrentSoftwareVeDmRBfFHV</source>
        <translation>A newer version is already installed.</translation>
    </message>
    <message>
        <source>PleaseWaitUntilTheOperationEnds</source>
        <translation>Please wait until the operation has finished.</translation>
    </message>
    <message>
        <source>ExitNow</source>
        <translation>Exit the installer now?</translation>
    </message>
    <message>
        <source>TheFolderIsUnusual</source>
        <translation>%1 is not a usual folder for programs. Install there anyway?</translation>
    </message>
</context>
<context>
    <name>appinstaller::MaintainPage</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
    <message>
        <source>AfterUninstallationSRZjOkcha</source>
        <translation>Uninstalling removes the program, its settings, logs and cache from this computer.</translation>
    </message>
    <message>
        <source>AlsoRemoveUserOutput</source>
        <translation>Also delete my own files: reports, pictures, templates and logos</translation>
    </message>
    <message>
        <source>UserOutputFolders</source>
        <translation>Kept unless ticked: %1 and anything else you put in the public folder</translation>
    </message>
    <message>
        <source>UninstallMxlOleEEx</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Repair</translation>
    </message>
</context>
<context>
    <name>appinstaller::StartPage</name>
    <message>
        <source>MainWindowUI</source>
        <translation>Keldra Setup</translation>
    </message>
    <message>
        <source>CustomInstallationAxZwznoQ</source>
        <translation>Custom installation</translation>
    </message>
    <message>
        <source>LocationSLYKJQ8Q</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>IAcceptjSjiUJwScj</source>
        <translation>I accept the</translation>
    </message>
    <message>
        <source>LicenseAgreement</source>
        <translation>licence agreement</translation>
    </message>
    <message>
        <source>TheTermsOfhEwVIrPSOZ</source>
        <translation>and its terms</translation>
    </message>
    <message>
        <source>AKeyToInstallIdlyOamy</source>
        <translation>Install now</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>TheInstallation</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>PleaseSelectTheInstaEnmhwCOK</source>
        <translation>Please choose the install folder</translation>
    </message>
    <message>
        <source>FilePathError</source>
        <translation>Please give a full folder path</translation>
    </message>
    <message>
        <source>NoEnoughHDDSpace</source>
        <translation>Not enough free disk space</translation>
    </message>
</context>
<context>
    <name>Orlune::RadioMetricItemEntity</name>
    <message>
        <source>TheMainFigureVMFgLwgCSS</source>
        <translation>Main figure</translation>
    </message>
</context>
<context>
    <name>Orlune::ContentPageItemObj</name>
    <message>
        <source>NoTemplateChBGpSGtxX</source>
        <translation>No template</translation>
    </message>
</context>
<context>
    <name>Orlune::CoverPageItemObj</name>
    <message>
        <source>TheCoverPagekICbwtNWrg</source>
        <translation>Cover page</translation>
    </message>
</context>
<context>
    <name>Orlune::SummaryPageItemObj</name>
    <message>
        <source>SummaryPageYqpmBgbduR</source>
        <translation>Summary</translation>
    </message>
</context>
<context>
    <name>Orlune::AppendixPageItemObj</name>
    <message>
        <source>TheAppendixavnZVCTDtc</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>TheAppendixOnPageClDleEvaGt</source>
        <translation>Appendix</translation>
    </message>
</context>
<context>
    <name>Orlune::PictureUnitItem</name>
    <message>
        <source>DoubleClickImportImacUnNwTIn</source>
        <translation>Double-click to import a picture</translation>
    </message>
</context>
<context>
    <name>NewNotationTemplateDialog</name>
    <message>
        <source>NewNotationTemplateDialog</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>Thename</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>TemplateFiles</source>
        <translation>Template</translation>
    </message>
</context>
<context>
    <name>Orlune::QTreeWidgetEx</name>
    <message>
        <source>NoDataForTheRestName</source>
        <translation>No categories yet</translation>
    </message>
</context>
<context>
    <name>TextAnnotationWidget</name>
    <message>
        <source>TextAnnotationWidget</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>NewCategoryButton</source>
        <translation>New category</translation>
    </message>
    <message>
        <source>Uni-selectButton</source>
        <translation>Single choice</translation>
    </message>
    <message>
        <source>MobileButton</source>
        <translation>Multiple choice</translation>
    </message>
    <message>
        <source>TextButton</source>
        <translation>Free text</translation>
    </message>
    <message>
        <source>IncrementOfOptionsButton</source>
        <translation>Add option</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>DeleteButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>MoveUp</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>MoveDown</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>AreYouSureClearMsg</source>
        <translation>Remove every category of this annotation?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>AddingFailed</source>
        <translation>Cannot add</translation>
    </message>
    <message>
        <source>TheCurrentCategoryMsg</source>
        <translation>An annotation holds at most 8 categories and one severity category.</translation>
    </message>
    <message>
        <source>TheNumberOfCurrenMsg</source>
        <translation>This category cannot take more options (32 choices, or one free text).</translation>
    </message>
    <message>
        <source>ImportFailsMsg</source>
        <translation>Name not accepted</translation>
    </message>
    <message>
        <source>ThereIsAnOptionOMsg</source>
        <translation>This category already has an option of that name.</translation>
    </message>
    <message>
        <source>TheCategoryOfTheMsg</source>
        <translation>A category of that name already exists.</translation>
    </message>
</context>
<context>
    <name>Orlune::TextAnnotationWidget</name>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>CategoryName</source>
        <translation>Category</translation>
    </message>
</context>
<context>
    <name>textAnnotationWidgetBar</name>
    <message>
        <source>textAnnotationWidgetBar</source>
        <translation>Annotation edit bar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportWriter</name>
    <message>
        <source>The amount of gas leMsg</source>
        <translation>The amount of gas leakage in this report is an estimate from the acoustic measurement and is given for reference only.</translation>
    </message>
</context>
<context>
    <name>Orlune::PictureSaver</name>
    <message>
        <source>The picture file %1 cannot be opened: %2</source>
        <translation>The picture file %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>The picture file %1 is empty or too large.</source>
        <translation>The picture file %1 is empty or too large.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be read.</source>
        <translation>The picture file %1 cannot be read.</translation>
    </message>
    <message>
        <source>fusion information of an unknown version</source>
        <translation>fusion information of an unknown version</translation>
    </message>
    <message>
        <source>text remark of an unknown version</source>
        <translation>text remark of an unknown version</translation>
    </message>
    <message>
        <source>voice remark of an unknown version</source>
        <translation>voice remark of an unknown version</translation>
    </message>
    <message>
        <source>extension block of version %1</source>
        <translation>extension block of version %1</translation>
    </message>
    <message>
        <source>partial-discharge data of an unknown version</source>
        <translation>partial-discharge data of an unknown version</translation>
    </message>
    <message>
        <source>detection result of version 0</source>
        <translation>detection result of version 0</translation>
    </message>
    <message>
        <source>parts that do not read back as they are stored</source>
        <translation>parts that do not read back as they are stored</translation>
    </message>
    <message>
        <source>No file to save to.</source>
        <translation>No file to save to.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be split.</source>
        <translation>The picture file %1 cannot be split.</translation>
    </message>
    <message>
        <source>The picture file %1 holds parts that this workstation does not read (%2); saving would lose them, so it was not saved.</source>
        <translation>The picture file %1 holds parts that this workstation does not read (%2); saving would lose them, so it was not saved.</translation>
    </message>
    <message>
        <source>The picture's image cannot be stored as JPEG.</source>
        <translation>The picture's image cannot be stored as JPEG.</translation>
    </message>
    <message>
        <source>The picture file cannot be built.</source>
        <translation>The picture file cannot be built.</translation>
    </message>
</context>
<context>
    <name>Orlune::PictureFileWriter</name>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
</context>
<context>
    <name>Orlune::SavedPictureFolder</name>
    <message>
        <source>NoFileManagerOpensTheFolder</source>
        <translation>No file manager is set up on this computer to open the folder %1.</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportTemplateMgr</name>
    <message>
        <source>DoubleHeatMapDoubleVUtrCbjiW</source>
        <translation>Two sound maps and two visible pictures</translation>
    </message>
    <message>
        <source>DoubleHeatMapEEbuMMxPb</source>
        <translation>Two sound maps</translation>
    </message>
    <message>
        <source>ElectricPowerRKyMpUJjlJ</source>
        <translation>Electric power</translation>
    </message>
    <message>
        <source>LargePicturecommonIUkaEqJeLq</source>
        <translation>Large visible picture</translation>
    </message>
    <message>
        <source>BigPictureheatMapDVMLyFiJjg</source>
        <translation>Large sound map</translation>
    </message>
    <message>
        <source>SingleHeatMapDualVisVcKWbWoM</source>
        <translation>One sound map and two visible pictures</translation>
    </message>
    <message>
        <source>TemperatureDifference</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ReplaceTheTemplateSaRgKRqzxR</source>
        <translation>Replace the template</translation>
    </message>
    <message>
        <source>CoverPageTemplate</source>
        <translation>Cover page</translation>
    </message>
    <message>
        <source>PartialDischargePageTemplate</source>
        <translation>Partial discharge page</translation>
    </message>
    <message>
        <source>LeakSummaryPageTemplate</source>
        <translation>Leak summary page</translation>
    </message>
    <message>
        <source>LeakPageTemplate</source>
        <translation>Leak page</translation>
    </message>
</context>
<context>
    <name>CheckBoxDialogWithButton</name>
    <message>
        <source>CheckBoxDialogWithButton</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>Orlune::CIconToolButtonEx</name>
    <message>
        <source>PackUpH3S1B9OO</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Expand</translation>
    </message>
</context>
<context>
    <name>Orlune::CheckBoxDialogWithButton</name>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Orlune::RenameTemplateDialog</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>ConfirmButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>The name cannot be empty.</translation>
    </message>
    <message>
        <source>RenameFailedjTPJxaxxtS</source>
        <translation>Rename failed</translation>
    </message>
    <message>
        <source>TheNameOfTheTempMsg</source>
        <translation>Another template already has this name.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Orlune::TextAnnotationControlWidget</name>
    <message>
        <source>Thename</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ModerndateName</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>TheGoalTemplateDoMsg</source>
        <translation>The template file cannot be read. It may have been moved or deleted.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>AreYouSureIt'sGoMsg</source>
        <translation>Delete template</translation>
    </message>
    <message>
        <source>DeleteTheDataWillMsg</source>
        <translation>The template file will be deleted and cannot be restored. Delete it?</translation>
    </message>
</context>
<context>
    <name>Orlune::TextAnnotationTempWidget</name>
    <message>
        <source>FixbookTemplateSetName</source>
        <translation>Annotation templates</translation>
    </message>
    <message>
        <source>LearningFailureName</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>TheMemoryIsLessMsg</source>
        <translation>The template could not be written. Check that the folder is writable and has at least %1 free.</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>WouldYouLikeToSaMsg</source>
        <translation>The template has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>FileIsAbnormal,YMsg</source>
        <translation>This file is not a valid annotation template.</translation>
    </message>
    <message>
        <source>TheTextbookTemplatMsg</source>
        <translation>A template of this name exists. Replace it?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ImportFailure</source>
        <translation>The template was not imported.</translation>
    </message>
    <message>
        <source>ImportSuccess</source>
        <translation>Template imported.</translation>
    </message>
    <message>
        <source>ImportedAsJsonName</source>
        <translation>Saved under a name ending in .json</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>ExportSuccessful</source>
        <translation>Template exported. </translation>
    </message>
</context>
<context>
    <name>Orlune::TextAnnotationToolBar</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Tender(%1)Name</source>
        <translation>Templates (%1)</translation>
    </message>
    <message>
        <source>TheTextbookNumberMsg</source>
        <translation>There are already 128 templates. Delete one before adding another.</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Text Files (*.json)</source>
        <translation>Annotation templates (*.json)</translation>
    </message>
    <message>
        <source>NewTemplatesName</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>ConfirmButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TheFileNameCannotBeEswZZNxhZ</source>
        <translation>The name cannot be empty.</translation>
    </message>
    <message>
        <source>TheTextbookTemplatMsg</source>
        <translation>A template of this name exists. Replace it?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>PictureInfoDockWidget</name>
    <message>
        <source>PictureInfoDockWidget</source>
        <translation>Picture information</translation>
    </message>
    <message>
        <source>Imaging informationName</source>
        <translation>Picture information</translation>
    </message>
    <message>
        <source>PictureName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>- -</source>
        <translation>- -</translation>
    </message>
    <message>
        <source>CreatedName</source>
        <translation>Captured</translation>
    </message>
    <message>
        <source>ImageScalingName</source>
        <translation>Display scale</translation>
    </message>
    <message>
        <source>Picture resolutionName</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>ImageSize</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>InstrumentModelgIjAkWrhgo</source>
        <translation>Instrument model</translation>
    </message>
    <message>
        <source>InstrumentSerialNumbhFPKCCjK</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>WhatIsTheViewOfName</source>
        <translation>File path</translation>
    </message>
</context>
<context>
    <name>RenameTemplateDialog</name>
    <message>
        <source>RenameTemplateDialog</source>
        <translation>Rename template</translation>
    </message>
    <message>
        <source>Thename</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>TextAnnotationControlWidget</name>
    <message>
        <source>textAnnotationControlWidget</source>
        <translation>Template list</translation>
    </message>
</context>
<context>
    <name>TextAnnotationToolBar</name>
    <message>
        <source>textAnnotationToolBar</source>
        <translation>Template tool bar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
</context>
<context>
    <name>Orlune::ImportReport</name>
    <message>
        <source>ImportSkippedNotAFile</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>ImportSkippedCannotOpen</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>ImportSkippedNotAPicture</source>
        <translation>not an acoustic picture</translation>
    </message>
    <message>
        <source>ImportSkippedTooLarge</source>
        <translation>larger than 1 GiB</translation>
    </message>
    <message>
        <source>ImportSkippedDamaged</source>
        <translation>damaged</translation>
    </message>
    <message>
        <source>ImportSkippedCannotRead</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>ImportSkippedCannotImage</source>
        <translation>its recording cannot be imaged</translation>
    </message>
    <message>
        <source>ImportSkippedUnreadableName</source>
        <translation>its name is not valid UTF-8 text: rename it to import it</translation>
    </message>
    <message>
        <source>ImportSkippedGroup</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>ImportSkippedCount</source>
        <translation>Files skipped: %1, listed below with the reasons.</translation>
    </message>
    <message>
        <source>ImportCancelled</source>
        <translation>The import was cancelled; the pictures shown before stay.</translation>
    </message>
</context>
<context>
    <name>Orlune::ProgressWidget</name>
    <message>
        <source>CancelTheWork</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ProgressWidget</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>ProgressCountOfTotal</source>
        <translation>%1 of %2 (%3%)</translation>
    </message>
</context>
<context>
    <name>PictureNoteDockWidget</name>
    <message>
        <source>AnnotationUnreadable</source>
        <translation>The annotation of %1 cannot be read; it is shown empty.</translation>
    </message>
    <message>
        <source>PictureNoteDockWidget</source>
        <translation>Picture note</translation>
    </message>
    <message>
        <source>ColorTagName</source>
        <translation>Picture note</translation>
    </message>
    <message>
        <source>TextAnnotationsieJFGeNTYsydX</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>TechnologyOfTheTeName</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>ImportTheTemplate</source>
        <translation>Fill from a template</translation>
    </message>
    <message>
        <source>ImportTemplateMsg</source>
        <translation>Replace this picture's annotation with the template?</translation>
    </message>
    <message>
        <source>ConfirmButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>RemarkShownCut</source>
        <translation>The remark of %1 is too long to be shown whole: its first %2 of %3 characters are shown, read-only; the picture keeps it whole.</translation>
    </message>
</context>
<context>
    <name>Orlune::TextAnnotationItemV2</name>
    <message>
        <source>ILrGOWUPEOORWUlfj</source>
        <translation>Annotations</translation>
    </message>
</context>
<context>
    <name>Orlune::CoverTableDialog</name>
    <message>
        <source>ReportCoverTable</source>
        <translation>Report cover</translation>
    </message>
    <message>
        <source>NextStep</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Orlune::CustomCellItem</name>
    <message>
        <source>DocPropertyValueName</source>
        <translation>Filled from a document property</translation>
    </message>
    <message>
        <source>RadioPropertyValueName</source>
        <translation>Filled from a property of the picture</translation>
    </message>
</context>
<context>
    <name>Orlune::TextUnitItem</name>
    <message>
        <source>VPKKHaJXgDwIPJKNhV</source>
        <translation>Double-click to enter text</translation>
    </message>
</context>
<context>
    <name>AnalysisDockWidget</name>
    <message>
        <source>AnalysisDockWidget</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>DetectionAnalysisName</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>UniversalName</source>
        <translation>General</translation>
    </message>
    <message>
        <source>ToDetectPatterns</source>
        <translation>Detection mode</translation>
    </message>
    <message>
        <source>- -</source>
        <translation>- -</translation>
    </message>
    <message>
        <source>SampleRangeName</source>
        <translation>Frequency band</translation>
    </message>
    <message>
        <source>Sampling rateName</source>
        <translation>Sampling rate</translation>
    </message>
    <message>
        <source>SampleDistancesName</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>PowerFrequencyName</source>
        <translation>Power frequency</translation>
    </message>
    <message>
        <source>LeakParametersName</source>
        <translation>Leak parameters</translation>
    </message>
    <message>
        <source>TheTypeOfCanalsName</source>
        <translation>Leak type</translation>
    </message>
    <message>
        <source>AlgorithmName</source>
        <translation>Model correction</translation>
    </message>
    <message>
        <source>LeakPatternsName</source>
        <translation>Gas</translation>
    </message>
    <message>
        <source>PressureName</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>CalculationParameteName</source>
        <translation>Prices</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Self-definedName</source>
        <translation>This picture</translation>
    </message>
    <message>
        <source>GymIsThePriceOfName</source>
        <translation>Electricity price</translation>
    </message>
    <message>
        <source>SystemaVersusPowerName</source>
        <translation>Specific power</translation>
    </message>
    <message>
        <source>Gas unit priceName</source>
        <translation>Gas price</translation>
    </message>
    <message>
        <source>Spill DetailName</source>
        <translation>Leak details</translation>
    </message>
    <message>
        <source>The gas leak levelName</source>
        <translation>Leak level</translation>
    </message>
    <message>
        <source>leakAmountName</source>
        <translation>Leak rate</translation>
    </message>
    <message>
        <source>The amount of money Name</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>CarbonDioxideEmissName</source>
        <translation>CO2 emission</translation>
    </message>
    <message>
        <source>LocalDischargeAnalName</source>
        <translation>Partial discharge</translation>
    </message>
    <message>
        <source>Floating dischargeName</source>
        <translation>Floating discharge</translation>
    </message>
    <message>
        <source>Spire firingName</source>
        <translation>Corona discharge</translation>
    </message>
    <message>
        <source>Exploring along the Name</source>
        <translation>Surface discharge</translation>
    </message>
    <message>
        <source>Technology firingName</source>
        <translation>Particle discharge</translation>
    </message>
    <message>
        <source>SnailInterfaceName</source>
        <translation>Threaded joint</translation>
    </message>
    <message>
        <source>Fast-forwardPortsName</source>
        <translation>Quick coupling</translation>
    </message>
    <message>
        <source>MetalPipesName</source>
        <translation>Metal pipe</translation>
    </message>
    <message>
        <source>otherName</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>Orlune::AnalysisDockWidget</name>
    <message>
        <source>Local dischargeName</source>
        <translation>Partial discharge</translation>
    </message>
    <message>
        <source>Gas leaksName</source>
        <translation>Gas leak</translation>
    </message>
    <message>
        <source>ModelNotAvailableMsg</source>
        <translation>The leak-rate model is not installed: the rate stored in the picture is shown.</translation>
    </message>
    <message>
        <source>GasLeaksAreEstimaMsg</source>
        <translation>The leak rate is estimated from the sound of the leak, the distance and the pressure.</translation>
    </message>
    <message>
        <source>LeakageLossesAreCMsg</source>
        <translation>The cost of the leak over the chosen period, from the prices in the settings or of this picture.</translation>
    </message>
    <message>
        <source>OwnPricesNotStoredMsg</source>
        <translation>This picture's own prices are used until Keldra closes: the picture file has no place for them, so a save does not keep them.</translation>
    </message>
</context>
<context>
    <name>Orlune::MainDockWidget</name>
    <message>
        <source>MainDockWidget</source>
        <translation>Dock</translation>
    </message>
    <message>
        <source>DetectionAnalysisName</source>
        <translation>Detection analysis</translation>
    </message>
    <message>
        <source>Imaging informationName</source>
        <translation>Imaging information</translation>
    </message>
    <message>
        <source>ColorTagName</source>
        <translation>Picture notes</translation>
    </message>
</context>
<context>
    <name>Orlune::PreferenceSettingWidget</name>
    <message>
        <source>PreferenceSettingWidget</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>The currency TypeName</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Distance unit</translation>
    </message>
    <message>
        <source>PressureUnitName1</source>
        <translation>Pressure unit</translation>
    </message>
    <message>
        <source>ExpitVolumeName</source>
        <translation>Leak rate unit</translation>
    </message>
    <message>
        <source>UnspireTime-lostUnName</source>
        <translation>Loss period unit</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>SettingsNotSaved</source>
        <translation>The settings could not be saved</translation>
    </message>
    <message>
        <source>MetreChoiceName</source>
        <translation>Metre (m)</translation>
    </message>
    <message>
        <source>FootChoiceName</source>
        <translation>Foot (ft)</translation>
    </message>
</context>
<context>
    <name>Orlune::DialogAbout</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>VersionNumber</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Australopic algorithName</source>
        <translation>Acoustic imaging algorithm</translation>
    </message>
    <message>
        <source>OpenSourceLicense</source>
        <translation>Open-source licences</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>PostOfficeBoxesName</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>SerexName</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>CopyrightNoticeName</source>
        <translation>Copyright © Brenholt. All rights reserved.</translation>
    </message>
    <message>
        <source>PromptU8IQO549</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>OpeningTheOpenSourceZtrbPwwO</source>
        <translation>The folder of open-source licences could not be opened: %1
%2</translation>
    </message>
    <message>
        <source>LicenceFolderIsMissing</source>
        <translation>The folder does not exist; the installation may be incomplete.</translation>
    </message>
    <message>
        <source>NoFileManagerOpensLicenceFolder</source>
        <translation>No file manager is set up on this computer to open it; open the folder by hand.</translation>
    </message>
    <message>
        <source>No program opens web links webSiteMsg</source>
        <translation>No program is set up to open web links. The web site is at %1</translation>
    </message>
    <message>
        <source>No program writes mail mailMsg</source>
        <translation>No mail program is set up on this computer. Write to %1</translation>
    </message>
</context>
<context>
    <name>Orlune::LevelWidgetItem</name>
    <message>
        <source>ScaleName</source>
        <translation>Level %1</translation>
    </message>
</context>
<context>
    <name>Orlune::ParameterSettingWidget</name>
    <message>
        <source>Gas unit priceName</source>
        <translation>Gas unit price</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>SettingsNotSaved</source>
        <translation>The settings could not be saved</translation>
    </message>
</context>
<context>
    <name>Orlune::WarningLevelSettingWidget</name>
    <message>
        <source>SpillLevelsName</source>
        <translation>Leak levels</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>DeleteButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>LevelNotSaved %1</source>
        <translation>Level %1 does not end above its start; nothing was saved</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>SettingsNotSaved</source>
        <translation>The settings could not be saved</translation>
    </message>
</context>
<context>
    <name>Orlune::CompressedAirSettingWidget</name>
    <message>
        <source>CalculationFormulaName</source>
        <translation>Calculation formula</translation>
    </message>
    <message>
        <source>FormulaName</source>
        <translation>Formula </translation>
    </message>
    <message>
        <source>The amount of money Name</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>CarbonDioxideEmissName</source>
        <translation>CO2 emission</translation>
    </message>
    <message>
        <source>=T*X*A*Y</source>
        <translation>=T*X*A*Y</translation>
    </message>
    <message>
        <source>=T*X*B*Y</source>
        <translation>=T*X*B*Y</translation>
    </message>
    <message>
        <source>=T*X*A*P/Q</source>
        <translation>=T*X*A*P/Q</translation>
    </message>
    <message>
        <source>=T*X*B*P/Q</source>
        <translation>=T*X*B*P/Q</translation>
    </message>
    <message>
        <source>=T*X*A*p/(η*60)</source>
        <translation>=T*X*A*p/(η*60)</translation>
    </message>
    <message>
        <source>=T*X*B*p/(η*60)</source>
        <translation>=T*X*B*p/(η*60)</translation>
    </message>
    <message>
        <source>SaveName</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>SettingsNotSaved</source>
        <translation>The settings could not be saved</translation>
    </message>
    <message>
        <source>ParamBelowMinimum %1</source>
        <translation>Below its minimum, not saved: %1</translation>
    </message>
</context>
<context>
    <name>Orlune::ParamWidgetItem</name>
    <message>
        <source>RunTime</source>
        <translation>Running time</translation>
    </message>
    <message>
        <source>leakAmountName</source>
        <translation>Leak rate</translation>
    </message>
    <message>
        <source>GymIsThePriceOfName</source>
        <translation>Electricity price</translation>
    </message>
    <message>
        <source>SystemaVersusPowerName</source>
        <translation>Specific power</translation>
    </message>
    <message>
        <source>PowerConsumptionOfName</source>
        <translation>Compressor power</translation>
    </message>
    <message>
        <source>AirCompressorsDiscName</source>
        <translation>Compressor delivery</translation>
    </message>
    <message>
        <source>AirCompressorsPressureName</source>
        <translation>Compressor pressure</translation>
    </message>
    <message>
        <source>AirCompressorMotorName</source>
        <translation>Motor efficiency</translation>
    </message>
    <message>
        <source>UnitKWhCO2Name</source>
        <translation>CO2 per kWh</translation>
    </message>
    <message>
        <source>ThroughMeasurementMsg</source>
        <translation>From the measurement</translation>
    </message>
    <message>
        <source>PleaseQueryStandardTheMsg</source>
        <translation>Look up the CO2 emitted per kWh by your electricity supply</translation>
    </message>
</context>
<context>
    <name>Orlune::BatchCollisionQuestion</name>
    <message>
        <source>BatchSaveNameTakenTitle</source>
        <translation>File names taken</translation>
    </message>
    <message>
        <source>BatchSaveNameTakenMsg</source>
        <translation>%1 of the chosen pictures would replace a file of the same name in the folder. Overwrite those files, keep both under a numbered name, or skip these pictures?</translation>
    </message>
    <message>
        <source>OverwriteButton</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>SkipButton</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>KeepBothButton</source>
        <translation>Keep both</translation>
    </message>
</context>
<context>
    <name>Orlune::ImageSelectWidget</name>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>PictureType</source>
        <translation>Picture type</translation>
    </message>
    <message>
        <source>ImageSelectWidget</source>
        <translation>Choose pictures</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>SelectedName</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Export ReportName</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>Local dischargeName</source>
        <translation>Partial discharge</translation>
    </message>
    <message>
        <source>Gas leaksName</source>
        <translation>Gas leak</translation>
    </message>
    <message>
        <source>batchSaveButton</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>SaveBatchAsButton</source>
        <translation>Save all as</translation>
    </message>
</context>
<context>
    <name>Orlune::ExportDocumentDialog</name>
    <message>
        <source>ExportDocumentDialog</source>
        <translation>Export document</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Report FormatName</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>TheFileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>LocationName</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>AddPictureButton</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CElLgftGZHfZCkKcPt</source>
        <translation>OpenDocument text (%1)</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>AHbBcAzq</source>
        <translation> document (%1)</translation>
    </message>
    <message>
        <source>SavingPath</source>
        <translation>Folder to save in</translation>
    </message>
    <message>
        <source>PDF Only Support 256Msg</source>
        <translation>A PDF document holds at most 300 content pages. Choose OpenDocument text for a longer report.</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>This field cannot be empty.</translation>
    </message>
    <message>
        <source>NameHasForbiddenCharacters</source>
        <translation>The name may not contain / \ : * ? " | &lt; &gt; %</translation>
    </message>
    <message>
        <source>KUIRSmftAqGiqiBO</source>
        <translation>The folder does not exist and cannot be created.</translation>
    </message>
    <message>
        <source>DirectoryWritesWithovNBIbbtM</source>
        <translation>You may not write into this folder.</translation>
    </message>
    <message>
        <source>InsufficientDiskSpacevbnDqtcm</source>
        <translation>Not enough free disk space in this folder.</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>TheFileAlreadyExistselsWvfIh</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
    <message>
        <source>TheFileIsOpenedPleaseCloseItAndTryAgain</source>
        <translation>The file is open in another program. Please close it and try again.</translation>
    </message>
    <message>
        <source>ChooseThePathrvTIdySvPfnjVtV</source>
        <translation>Choose the folder</translation>
    </message>
    <message>
        <source>SelectAPicture</source>
        <translation>Select a picture</translation>
    </message>
    <message>
        <source>AddingFailed</source>
        <translation>Cannot add the picture</translation>
    </message>
    <message>
        <source>BeAdded</source>
        <translation>This picture has already been added</translation>
    </message>
</context>
<context>
    <name>Orlune::CompressedAirRows</name>
    <message>
        <source>GymIsThePriceOfName</source>
        <translation>Electricity price</translation>
    </message>
    <message>
        <source>SystemaVersusPowerName</source>
        <translation>Specific power</translation>
    </message>
    <message>
        <source>RunTime</source>
        <translation>Running time</translation>
    </message>
    <message>
        <source>PowerConsumptionOfName</source>
        <translation>Power consumption</translation>
    </message>
    <message>
        <source>AirCompressorsDiscName</source>
        <translation>Compressor delivery</translation>
    </message>
    <message>
        <source>AirCompressorsPressureName</source>
        <translation>Compressor pressure</translation>
    </message>
    <message>
        <source>AirCompressorMotorName</source>
        <translation>Motor efficiency</translation>
    </message>
    <message>
        <source>UnitKWhCO2Name</source>
        <translation>CO2 per kWh</translation>
    </message>
</context>
<context>
    <name>Orlune::LDReportStatistics</name>
    <message>
        <source>Gas unit priceName</source>
        <translation>Gas price</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>PressureName</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Spill DetailName</source>
        <translation>Leak details</translation>
    </message>
    <message>
        <source>LeakPatternsName</source>
        <translation>Gas</translation>
    </message>
    <message>
        <source>The gas leak levelName</source>
        <translation>Leak level</translation>
    </message>
    <message>
        <source>SpillageMsg1</source>
        <translation>Leak rate</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>The amount of money Name</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>CarbonDioxideEmissName</source>
        <translation>CO2 emission</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>FlashStatisticsName</source>
        <translation>Leak statistics</translation>
    </message>
    <message>
        <source>LeaksName</source>
        <translation>Leaks</translation>
    </message>
    <message>
        <source>CostParametersName</source>
        <translation>Cost parameters</translation>
    </message>
    <message>
        <source>LeaklevelDistributName</source>
        <translation>Leaks per level</translation>
    </message>
    <message>
        <source>leakAmountName</source>
        <translation>Leak rate</translation>
    </message>
</context>
<context>
    <name>Orlune::PDReportStatistics</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Partial discharge level Name</source>
        <translation>Discharge level</translation>
    </message>
    <message>
        <source>SampleRangeName</source>
        <translation>Frequency band</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>PowerFrequencyName</source>
        <translation>Power frequency</translation>
    </message>
    <message>
        <source>Partial firing inforName</source>
        <translation>Partial discharge</translation>
    </message>
    <message>
        <source>The Type of ExploratName</source>
        <translation>Discharge type</translation>
    </message>
    <message>
        <source>TimeSpectrumName</source>
        <translation>Time domain</translation>
    </message>
    <message>
        <source>Total imagesName</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Spire firingName</source>
        <translation>Corona discharge</translation>
    </message>
    <message>
        <source>Floating dischargeName</source>
        <translation>Floating discharge</translation>
    </message>
    <message>
        <source>Exploring along the Name</source>
        <translation>Surface discharge</translation>
    </message>
    <message>
        <source>Technology firingName</source>
        <translation>Particle discharge</translation>
    </message>
    <message>
        <source>NoiseName</source>
        <translation>Noise</translation>
    </message>
</context>
<context>
    <name>Orlune::PictureReportRows</name>
    <message>
        <source>Highest energyName</source>
        <translation>Highest energy</translation>
    </message>
    <message>
        <source>CreatedName</source>
        <translation>Captured</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>DeviceModel</source>
        <translation>Device model</translation>
    </message>
    <message>
        <source>DeviceSerialNo</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Proposal informationName</source>
        <translation>File and device</translation>
    </message>
    <message>
        <source>RemarksName</source>
        <translation>Remarks</translation>
    </message>
</context>
<context>
    <name>Orlune::PictureInfoItem</name>
    <message>
        <source>ImageInformationiSyPLtIhMm</source>
        <translation>Picture information</translation>
    </message>
    <message>
        <source>PictureName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>ImageSize</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>CreatedName</source>
        <translation>Captured</translation>
    </message>
</context>
<context>
    <name>Orlune::SummaryItem</name>
    <message>
        <source>TheFileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>Orlune::UnsavedPicturesQuestion</name>
    <message>
        <source>UnsavedPicturesTitle</source>
        <translation>Unsaved edits</translation>
    </message>
    <message>
        <source>Pictures with unsaved edits closeMsg</source>
        <translation>Pictures with edits that have not been saved: %1. Save them into their files before closing?</translation>
    </message>
    <message>
        <source>SaveButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>DiscardButton</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>SaveFailed</source>
        <translation>Saving failed.</translation>
    </message>
</context>
<context>
    <name>Orlune::InternationalSetting</name>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>kg</source>
        <translation>kg</translation>
    </message>
</context>
<context>
    <name>Orlune::AudioVoiceRemark</name>
    <message>
        <source>VoiceRemarkUnreadable</source>
        <translation>The voice remark of this picture cannot be read.</translation>
    </message>
    <message>
        <source>NoSoundDeviceMsg</source>
        <translation>No sound output device is available: the voice remark cannot be played.</translation>
    </message>
    <message>
        <source>VoiceRemarkTooLong</source>
        <translation>The voice remark of this picture is longer than %1 minutes, longer than any camera records: it is not played.</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportEditorMenus</name>
    <message>
        <source>AddPage</source>
        <translation>Add page</translation>
    </message>
    <message>
        <source>DeleteCell</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>SetChiefCell</source>
        <translation>Set as main picture</translation>
    </message>
    <message>
        <source>AddRow</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>RemoveRow</source>
        <translation>Remove last row</translation>
    </message>
    <message>
        <source>AddColumn</source>
        <translation>Add column</translation>
    </message>
    <message>
        <source>RemoveColumn</source>
        <translation>Remove last column</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportPictureImport</name>
    <message>
        <source>PictureUnreadableTitle</source>
        <translation>Picture not loaded</translation>
    </message>
    <message>
        <source>PictureUnreadable</source>
        <translation>The file %1 holds no picture that can be read.</translation>
    </message>
</context>
<context>
    <name>Orlune::ReportAttributePanel</name>
    <message>
        <source>CellProperties</source>
        <translation>Cell</translation>
    </message>
    <message>
        <source>FontName</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>FontSize</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>PointUnit</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>CellSize</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>CellSizeValue</source>
        <translation>%1 × %2 cm</translation>
    </message>
    <message>
        <source>DocumentProperties</source>
        <translation>Document properties</translation>
    </message>
</context>
<context>
    <name>Orlune::GasLeakInputs</name>
    <message>
        <source>GasPriceUnsetName</source>
        <translation>gas price</translation>
    </message>
    <message>
        <source>ElectricPriceUnsetName</source>
        <translation>electricity price</translation>
    </message>
    <message>
        <source>RunningTimeUnsetName</source>
        <translation>running time</translation>
    </message>
    <message>
        <source>PowerRatioUnsetName</source>
        <translation>specific power</translation>
    </message>
    <message>
        <source>CompressorUnsetName</source>
        <translation>compressor data</translation>
    </message>
    <message>
        <source>CarbonDioxideFactorUnsetName</source>
        <translation>CO2 per kWh</translation>
    </message>
    <message>
        <source>SetInSettingsPageMsg</source>
        <translation>set it in Settings &gt; %1</translation>
    </message>
    <message>
        <source>SetInOwnParametersMsg</source>
        <translation>set it in this picture&apos;s own parameters above</translation>
    </message>
    <message>
        <source>UnsetLossInputsMsg</source>
        <translation>Not set: %1; %2.</translation>
    </message>
    <message>
        <source>UnsetNamesSeparator</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>Orlune::GasKindTexts</name>
    <message>
        <source>GasInTheCanName</source>
        <translation>Canned gas</translation>
    </message>
    <message>
        <source>CompressedAirGasName</source>
        <translation>Compressed air</translation>
    </message>
</context>
</TS>
