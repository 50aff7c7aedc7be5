Sub Main
  Label1.Caption = "x" & Label1.Font.Height
  Label1.Font.Color = "clRed"
  Label1.Alignment = "taCenter"
  Label1.setbounds 1, 2, 30, 40
End Sub
