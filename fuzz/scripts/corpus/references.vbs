Sub Main
  Set s = self
  Set Label1.Font = Detail.Font
  Set Report.DataSet = Label1
  comp_Label1.Tag = 99999999999
  Do
  Loop
End Sub
