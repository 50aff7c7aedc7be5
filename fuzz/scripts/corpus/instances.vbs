Sub Main
  Set l = Owner.getinstance("RpLabel")
  Set l.Parent = Detail
  Set Detail.Parent = l
  Set g = getinstance("Query")
End Sub
